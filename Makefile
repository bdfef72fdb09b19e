# The entry points: `make run` builds and starts Mottle, `make test` builds and runs every
# test, `make bench` runs the benchmarks, `make windows` cross-builds the Windows programs,
# `make package` builds the Debian package and the Windows zip, and `make stress` starts the
# Windows console programs 2,000 times under Wine with every core loaded (not a part of
# `make test`). Each installs what it needs first, and only that: `make run` and `make build`
# leave the test tools and the Windows tools out (scripts/install-deps lists the profiles).
# Each build directory is configured from its preset in CMakePresets.json; BUILD_DIR,
# WIN_BUILD_DIR and CMAKE_FLAGS still choose other directories and add cache settings.
BUILD_DIR ?= build
WIN_BUILD_DIR ?= build-win
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-test deps-windows deps-stress build build-tests run test bench package \
	windows fuzz stress format clean

all: build

deps:
	@scripts/install-deps build

deps-test:
	@scripts/install-deps build test

deps-windows:
	@scripts/install-deps build windows

deps-stress:
	@scripts/install-deps build test windows

$(BUILD_DIR)/build.ninja: | deps
	@cmake --preset release -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps $(BUILD_DIR)/build.ninja
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target Mottle
	@scripts/run-mottle $(BUILD_DIR)/bin/Mottle

# A build directory first configured without the test libraries has the tests and benchmarks
# off; once they are installed, they are turned on here (a no-op when they already are).
build-tests: deps-test $(BUILD_DIR)/build.ninja
	@for option in MOTTLE_TESTS MOTTLE_BENCH; do \
	  grep -qx "$$option:BOOL=ON" $(BUILD_DIR)/CMakeCache.txt || \
	    cmake -B $(BUILD_DIR) -D$$option=ON >/dev/null || exit; \
	done
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The test run ends with the Windows stage, so it needs the Windows tools as well.
test: deps-windows build-tests
	@scripts/run-tests $(BUILD_DIR)

bench: build-tests
	@scripts/run-bench $(BUILD_DIR)

# The Windows programs, cross-built with MinGW-w64: Mottle.exe and the console programs in
# $(WIN_BUILD_DIR)/bin/, with the tests that run under Wine beside them.
windows: deps-windows
	@cmake --preset windows -B $(WIN_BUILD_DIR) >/dev/null
	@cmake --build $(WIN_BUILD_DIR) -j $(JOBS)

# The Debian package into $(BUILD_DIR)/packages, and the Windows zip into
# $(WIN_BUILD_DIR)/packages.
package: build windows
	@cmake --build $(BUILD_DIR) --target package
	@cmake --build $(WIN_BUILD_DIR) --target package

# Each fuzz target for FUZZ_SECONDS (default ten minutes) instead of the test run's half minute.
FUZZ_SECONDS ?= 600
fuzz: deps-test
	@cmake --preset fuzz -B $(BUILD_DIR)-fuzz >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

# Every start of a console program under Wine must hold on a machine whose cores are all busy:
# STRESS_STARTS starts (default 2,000) under stress-ng, in a prefix of their own. It builds the
# seven programs in WIN_BUILD_DIR first when they are missing.
STRESS_STARTS ?= 2000
stress: deps-stress
	@scripts/stress-wine-starts $(WIN_BUILD_DIR) $(STRESS_STARTS)

# Puts every C++ source in the project's one style; make test fails on a file that is not.
format: deps-test
	@scripts/check-format --fix

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(BUILD_DIR)-fuzz $(WIN_BUILD_DIR)
