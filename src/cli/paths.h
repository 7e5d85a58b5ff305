// Path text and file-system helpers of batch mode: finding the input documents of a directory
// tree, naming their outputs, and making output directories.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::cli {

// The shortest path naming the same file by lexical processing alone: repeated slashes become
// one, "." elements go, ".." removes the element before it (kept when nothing is left to
// remove, dropped right after the root), and a trailing slash goes. An empty path is ".".
std::string cleanPath(std::string_view path);

// `dir` and `name` joined by a slash and cleaned; an empty `dir` gives `name` cleaned.
std::string joinPath(std::string_view dir, std::string_view name);

// `path` relative to `root`, when `path` is `root` (both cleaned) or lies below it; otherwise
// the last element of `path`.
std::string relativePath(std::string_view root, std::string_view path);

// The directory part of a path: everything before the last slash, cleaned ("." when none).
std::string dirName(std::string_view path);

// `name` with its extension (the text from the last "." after the last "/", if any) replaced
// by `ext`.
std::string withExt(std::string_view name, std::string_view ext);

// The input documents under `root`, in walk order: the entries of each directory are visited
// sorted by name, and each directory's subtree right after the directory itself. A file is
// taken when its extension is ".docx" in any letter case and its name does not begin with "~$";
// subdirectories are entered only when `recursive`. `root` itself is followed when it is a
// symbolic link; links below it are never followed (a link is taken or left by its own name).
// Each path is `root` joined with the path below it. Throws Error on the first entry that cannot
// be read ("open DIR: reason", "read PATH: reason").
std::vector<std::string> findDocx(const std::string& root, bool recursive);

// Makes `dir` and any missing parents with permission bits 0755 (before the umask). An existing
// directory, or a link to one, is fine. Throws Error ("create directory PATH: reason").
void mkdirAll(const std::string& dir);

}  // namespace tessaro::cli
