# The entry points: `make run` builds and starts Mottle, `make test` builds and runs every
# test, `make bench` runs the benchmarks, `make windows` cross-builds the Windows programs and
# `make package` builds the Debian package and the Windows zip. Each installs what it needs
# first. Each build directory is configured from its preset in CMakePresets.json; BUILD_DIR,
# WIN_BUILD_DIR and CMAKE_FLAGS still choose other directories and add cache settings.
BUILD_DIR ?= build
WIN_BUILD_DIR ?= build-win
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench package windows fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	@cmake --preset release -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target Mottle
	@scripts/run-mottle $(BUILD_DIR)/bin/Mottle

test: build
	@scripts/run-tests $(BUILD_DIR)

bench: build
	@scripts/run-bench $(BUILD_DIR)

# The Windows programs, cross-built with MinGW-w64: Mottle.exe and the console programs in
# $(WIN_BUILD_DIR)/bin/, with the tests that run under Wine beside them.
windows: deps
	@cmake --preset windows -B $(WIN_BUILD_DIR) >/dev/null
	@cmake --build $(WIN_BUILD_DIR) -j $(JOBS)

# The Debian package into $(BUILD_DIR)/packages, and the Windows zip into
# $(WIN_BUILD_DIR)/packages.
package: build windows
	@cmake --build $(BUILD_DIR) --target package
	@cmake --build $(WIN_BUILD_DIR) --target package

# Each fuzz target for FUZZ_SECONDS (default ten minutes) instead of the test run's half minute.
FUZZ_SECONDS ?= 600
fuzz: deps
	@cmake --preset fuzz -B $(BUILD_DIR)-fuzz >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

# Puts every C++ source in the project's one style; make test fails on a file that is not.
format: deps
	@scripts/check-format --fix

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(BUILD_DIR)-fuzz $(WIN_BUILD_DIR)
