// Whole files for tests: what a program left, what a test gives it. Names are
// found as the programs find them (case-insensitively, through files::Resolve),
// so a file written as "TASK.REZ" is read as "task.rez".
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The whole file, byte for byte; "" when there is none.
std::string ReadFile(const std::filesystem::path& name);
// Creates or replaces the file with these bytes, under the spelling given.
void WriteFile(const std::filesystem::path& name, std::string_view bytes);
// Whether something by exactly this name exists (a link: what it leads to). The
// spelling counts here: a test that asks whether a program left its work file
// "SIMPL.ISX" must not be answered by a user's "simpl.isx" beside it.
bool Exists(const std::filesystem::path& name);
// The names of the entries of a directory (not of its subdirectories), sorted.
std::vector<std::string> ListDir(const std::filesystem::path& dir = ".");

// Lines each ended by CR LF, as the programs write their files.
std::string Crlf(const std::vector<std::string>& lines);
// The lines of a text, without their LF or CR LF ends; a last line without an end
// counts too.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace testsupport
