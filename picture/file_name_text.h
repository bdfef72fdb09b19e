// A file name as a message shows it. A name is the bytes the system gave, which on Linux need
// not be UTF-8 (a name written in Latin-1, say); the messages are UTF-8, so a byte that is no
// part of a valid UTF-8 character is shown as its value, \xE9, instead of being lost. A control
// character (a newline, a tab, an escape) is shown the same way, byte by byte, so that a name
// can neither break a message's lines nor reach a terminal as a command.
#pragma once

#include <string>
#include <string_view>

std::string FileNameText(std::string_view name);
