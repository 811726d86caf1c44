// The patch tool's program: one command-line parameter naming an executable; a
// corrected copy <base>.fxr is written in the current directory through the
// working file <base>.prm, the input is never written.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace patchtool {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // file missing, unusable name, input/output error
constexpr int kExitUsage = 2;   // no parameter or more than one

// The largest input the tool takes: a DOS executable's load image is at most 65535
// pages of 512 bytes (32 MiB); four times that leaves room for overlays and
// debugging data appended to it. A larger file is refused before it is copied.
constexpr long long kMaxInputBytes = 128ll * 1024 * 1024;

// The base of the working files: the parameter's file name (a directory part is
// dropped, the files are made in the current directory) up to its first ".", cut
// to 8 characters. Empty when the name has no "." or nothing before it.
std::string BaseName(std::string_view parameter);

// Runs the tool with the given parameters (without the program name). Messages go
// to out; on its refusing paths the tool reads one line from keyboard before it
// ends. Returns the exit status.
int RunFixora(const std::vector<std::string>& parameters, std::istream& keyboard, std::ostream& out);

}  // namespace patchtool
