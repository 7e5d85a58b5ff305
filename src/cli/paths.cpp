/*
 * Works out paths as text, lists the .docx files under a root and creates directories. joinPath,
 * relativePath and dirName rely on cleanPath, which never consults the file system. findDocx hands
 * a directory to walk, which reads it through readDir and calls itself for subdirectories when
 * asked. Failed system calls surface as an Error naming the operation, path and reason.
 */
#include "cli/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/base/strings.h"

namespace tessaro::cli {

namespace {

using DirHandle = std::unique_ptr<DIR, Free<::closedir>>;

Error sysError(std::string_view op, std::string_view path, int err) {
    return Error(std::string(op) + " " + std::string(path) + ": " + std::strerror(err));
}

bool isDocxName(std::string_view path) {
    std::string_view base = path.substr(path.rfind('/') + 1);  // npos + 1 == 0
    // Word keeps owner files named "~$..." beside open documents; they end in .docx but hold no
    // document.
    if (base.substr(0, 2) == "~$") return false;
    auto dot = base.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view ext = base.substr(dot);
    if (ext.size() != 5) return false;
    static constexpr std::string_view kExt = ".docx";
    for (std::size_t i = 0; i < 5; ++i) {
        if (text::asciiLower(ext[i]) != kExt[i]) return false;
    }
    return true;
}

// The names in `dir`, sorted, each with whether it is a directory (not following links).
struct Entry {
    std::string name;
    bool isDir;
};
std::vector<Entry> readDir(const std::string& dir) {
    DirHandle d(::opendir(dir.c_str()));
    if (!d) throw sysError("open", dir, errno);
    std::vector<Entry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        dirent* e = ::readdir(d.get());
        if (!e) {
            if (errno != 0) throw sysError("read", dir, errno);
            break;
        }
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = e->d_type == DT_DIR;
        // Some file systems do not report the type. lstat then decides without following links, so
        // a link to a directory is not entered.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            std::string path = joinPath(dir, name);
            if (::lstat(path.c_str(), &st) != 0) {
                if (errno == ENOENT) continue;  // removed while we read
                throw sysError("read", path, errno);
            }
            isDir = S_ISDIR(st.st_mode);
        }
        entries.push_back({std::move(name), isDir});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Depth first in name order: a.docx, b/x.docx and c.docx come out in that order. A directory that
// cannot be read ends the whole walk with its exception.
void walk(const std::string& dir, bool recursive, std::vector<std::string>& out) {
    for (const Entry& e : readDir(dir)) {
        std::string path = joinPath(dir, e.name);
        if (e.isDir) {
            if (recursive) walk(path, recursive, out);
        } else if (isDocxName(path)) {
            out.push_back(std::move(path));
        }
    }
}

}  // namespace

// Works on the text alone, so "link/.." becomes "." wherever the link leads. "a/./b//../c" drops b
// again and gives "a/c".
std::string cleanPath(std::string_view path) {
    if (path.empty()) return ".";
    const bool rooted = path[0] == '/';
    std::vector<std::string_view> parts;
    std::size_t dotdots = 0;  // leading ".." elements of a relative path, which stay
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view part = path.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Only a real name may be dropped: "../a/../.." removes a, then keeps the last "..",
            // giving "../..". In a rooted path a surplus ".." vanishes, so "/.." is "/".
            if (parts.size() > dotdots) {
                parts.pop_back();
            } else if (!rooted) {
                parts.push_back(part);
                ++dotdots;
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '/';
        out += parts[k];
    }
    return out.empty() ? "." : out;
}

std::string joinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return name.empty() ? std::string() : cleanPath(name);
    if (name.empty()) return cleanPath(dir);
    std::string joined(dir);
    joined += '/';
    joined += name;
    return cleanPath(joined);
}

std::string relativePath(std::string_view root, std::string_view path) {
    std::string r = cleanPath(root);
    std::string p = cleanPath(path);
    if (p == r) return ".";
    if (r == ".") {
        if (p[0] != '/' && p.substr(0, 3) != "../" && p != "..") return p;
    } else {
        // The slash ends the prefix at an element boundary, so "/in2/a" is not taken as inside
        // "/in".
        std::string prefix = r == "/" ? r : r + "/";
        if (p.compare(0, prefix.size(), prefix) == 0) return p.substr(prefix.size());
    }
    return p.substr(p.rfind('/') + 1);
}

std::string dirName(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // Keeping the slash makes "/a" yield "/"; without it the empty text would become ".".
    return cleanPath(path.substr(0, slash + 1));
}

std::string withExt(std::string_view name, std::string_view ext) {
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    std::string out(name);
    // The dot must lie in the last element: "a.b/c" with ".pdf" becomes "a.b/c.pdf", not "a.pdf".
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        out.resize(dot);
    out += ext;
    return out;
}

std::vector<std::string> findDocx(const std::string& root, bool recursive) {
    std::vector<std::string> out;
    // The root is followed when it is a link, so "-in" may name a link to a directory; below
    // it links are taken or left as entries, never entered.
    struct stat st {};
    if (::stat(root.c_str(), &st) != 0) throw sysError("open", root, errno);
    if (!S_ISDIR(st.st_mode)) {
        // A single file without a .docx name gives an empty list, not an error.
        if (isDocxName(root)) out.push_back(root);
        return out;
    }
    walk(root, recursive, out);
    return out;
}

void mkdirAll(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return;
        // stat succeeded, so errno holds no reason and ENOTDIR is given outright.
        throw sysError("create directory", dir, ENOTDIR);
    }
    std::string parent = dirName(dir);
    std::string self = cleanPath(dir);
    if (parent != self && parent != "." && parent != "/") mkdirAll(parent);
    if (::mkdir(dir.c_str(), 0755) != 0) {
        // Saved first, as the stat below may overwrite errno.
        int err = errno;
        // Made meanwhile by another worker, or "dir" ends in "." or "..": fine if it is a
        // directory now.
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        throw sysError("create directory", dir, err);
    }
}

}  // namespace tessaro::cli
