#include "platform/zip/zip.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/base/limits.h"
#include "platform/zip/codec_pool.h"

namespace tessaro::zip {
namespace {

using ZipHandle = std::unique_ptr<zip_t, Free<zip_discard>>;
using FileHandle = std::unique_ptr<zip_file_t, Free<zip_fclose>>;

// Reads are done in pieces of this size, so memory grows with what the entry really holds and
// never with what its header claims.
constexpr std::size_t kReadChunk = 64 * 1024;

// State of the libzip source callback: a cursor over the random-access source. Exceptions must
// not cross libzip's C frames, so read failures become libzip errors here.
struct SourceState {
    const RandomAccessSource* source = nullptr;
    std::uint64_t size = 0;
    std::uint64_t pos = 0;
    zip_error_t error{};
};

zip_int64_t sourceCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* st = static_cast<SourceState*>(user);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        st->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (st->pos >= st->size) return 0;
        std::uint64_t n = std::min<std::uint64_t>(len, st->size - st->pos);
        try {
            std::size_t got = st->source->readAt(st->pos, data, static_cast<std::size_t>(n));
            st->pos += got;
            return static_cast<zip_int64_t>(got);
        } catch (const std::exception&) {
            zip_error_set(&st->error, ZIP_ER_READ, EIO);
            return -1;
        }
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* zs = static_cast<zip_stat_t*>(data);
        zip_stat_init(zs);
        zs->size = st->size;
        zs->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&st->error, data, len);
    case ZIP_SOURCE_SEEK: {
        zip_int64_t off = zip_source_seek_compute_offset(st->pos, st->size, data, len, &st->error);
        if (off < 0) return -1;
        st->pos = static_cast<std::uint64_t>(off);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(st->pos);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&st->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

std::string lowerFirst(std::string s) {
    // libzip's messages start with a capital ("Not a zip archive"); error chains are lower case.
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

std::string describe(zip_error_t* err) { return lowerFirst(zip_error_strerror(err)); }

// Deflate never expands more than 1032 to 1 (a 258-byte match in one bit at best, and a block
// header per block): a declared size beyond that is a lie, told to make the reader allocate.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Decompressors kept for reuse (making one clears its tables).
constinit CodecPool<libdeflate_decompressor, libdeflate_free_decompressor> decompressors;

}  // namespace

void InflateBudget::spend(std::uint64_t n) {
    spent_ += n;
    if (spent_ > cap_)
        throw Error(fmt::format("package holds more than {} MiB of decompressed data", cap_ >> 20));
}

struct Archive::Impl {
    SourceState state;
    ZipHandle zip;
    ReadLimits limits;
    std::shared_ptr<InflateBudget> budget;  // counts the decompressed bytes handed out
    std::vector<char> chunk;  // inflate buffer, reused by every read
};

Archive::Archive(const RandomAccessSource& source, std::uint64_t size, ReadLimits limits,
                 std::shared_ptr<InflateBudget> budget)
    : impl_(new Impl) {
    impl_->limits = limits;
    impl_->budget = budget ? std::move(budget) : std::make_shared<InflateBudget>(limits.PackageBytes);
    impl_->state.source = &source;
    impl_->state.size = std::min<std::uint64_t>(size, source.size());
    zip_error_init(&impl_->state.error);
    // libzip takes an empty source for a new, empty archive; as input it is no archive.
    if (impl_->state.size == 0) throw Error("not a zip archive");

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_function_create(sourceCallback, &impl_->state, &err);
    if (!src) {
        std::string msg = describe(&err);
        zip_error_fini(&err);
        throw Error(msg);
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!za) {
        zip_source_free(src);
        std::string msg = describe(&err);
        zip_error_fini(&err);
        throw Error(msg);
    }
    zip_error_fini(&err);
    impl_->zip.reset(za);

    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) continue;
        // A later entry of the same name replaces the earlier one.
        entries_.insert_or_assign(std::string(name),
                                  Entry(this, name, static_cast<std::uint64_t>(i)));
    }
}

Archive::~Archive() {
    impl_->zip.reset();
    zip_error_fini(&impl_->state.error);
}

const Entry* Archive::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<const Entry*> Archive::withPrefix(std::string_view prefix) const {
    std::vector<const Entry*> out;
    for (auto it = entries_.lower_bound(prefix);
         it != entries_.end() && std::string_view(it->first).starts_with(prefix); ++it)
        out.push_back(&it->second);
    return out;
}

std::string Archive::readEntry(std::uint64_t index, std::size_t maxBytes) const {
    zip_t* za = impl_->zip.get();
    FileHandle file(zip_fopen_index(za, index, 0));
    if (!file) throw Error(describe(zip_get_error(za)));

    // Inflate into one reused chunk and append what came, so a small part costs one small
    // allocation and a large one grows geometrically, never past the cap.
    std::vector<char>& chunk = impl_->chunk;
    chunk.resize(kReadChunk);
    std::string out;
    for (;;) {
        std::size_t want = std::min(kReadChunk, maxBytes - out.size());
        if (want == 0) break;
        zip_int64_t got = zip_fread(file.get(), chunk.data(), want);
        if (got < 0) throw Error(describe(zip_file_get_error(file.get())));
        if (got == 0) break;
        auto n = static_cast<std::size_t>(got);
        impl_->budget->spend(n);
        if (out.capacity() < out.size() + n)
            out.reserve(std::min(std::max(out.capacity() * 2, out.size() + n), maxBytes));
        out.append(chunk.data(), n);
    }
    return out;
}

bool Archive::readWhole(std::uint64_t index, std::size_t maxBytes, std::string& out) const {
    zip_t* za = impl_->zip.get();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0) return false;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                     ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & kNeeded) != kNeeded || st.encryption_method != ZIP_EM_NONE) return false;
    const bool stored = st.comp_method == ZIP_CM_STORE;
    if (!stored && st.comp_method != ZIP_CM_DEFLATE) return false;
    // The declared sizes only choose the buffers, and only when they are possible: within
    // the caps and the archive, stored data as long as the entry, deflated data at most the
    // largest expansion of what is there. The inflated result is held to them below.
    if (st.size > maxBytes || st.comp_size > impl_->state.size || !impl_->budget->allows(st.size))
        return false;
    if (stored ? st.comp_size != st.size : st.size > st.comp_size * kMaxDeflateRatio) return false;

    FileHandle file(zip_fopen_index(za, index, ZIP_FL_COMPRESSED));
    if (!file) return false;
    std::string raw;
    std::string& in = stored ? out : raw;
    in.resize(static_cast<std::size_t>(st.comp_size));
    std::size_t have = 0;
    while (have < in.size()) {
        zip_int64_t got = zip_fread(file.get(), in.data() + have, in.size() - have);
        if (got <= 0) return false;
        have += static_cast<std::size_t>(got);
    }
    if (!stored) {
        const auto lease = decompressors.take(libdeflate_alloc_decompressor);
        libdeflate_decompressor* d = lease.get();
        if (!d) return false;
        out.resize(static_cast<std::size_t>(st.size));
        std::size_t used = 0, made = 0;
        // Bytes after the end of the deflate stream are ignored, as libzip ignores them.
        if (libdeflate_deflate_decompress_ex(d, in.data(), in.size(), out.data(), out.size(),
                                             &used, &made) != LIBDEFLATE_SUCCESS ||
            made != out.size())
            return false;
    }
    if (libdeflate_crc32(0, out.data(), out.size()) != st.crc) return false;
    impl_->budget->spend(out.size());
    return true;
}

const ReadLimits& Archive::limits() const { return impl_->limits; }

const std::shared_ptr<InflateBudget>& Archive::budget() const { return impl_->budget; }

std::string Entry::read() const { return read(archive_->impl_->limits.PartBytes); }

std::string Entry::read(std::uint64_t maxBytes) const {
    const auto cap =
        static_cast<std::size_t>(std::min(maxBytes, archive_->impl_->limits.PartBytes));
    std::string bytes;
    if (archive_->readWhole(index_, cap, bytes)) return bytes;
    // One byte beyond the cap tells an entry of exactly the cap from a larger one.
    bytes = archive_->readEntry(index_, cap + 1);
    if (bytes.size() > cap)
        throw Error(fmt::format("part larger than {} MiB decompressed", cap >> 20));
    return bytes;
}

std::string Entry::readPrefix(std::size_t n) const {
    return archive_->readEntry(
        index_, std::min<std::size_t>(n, static_cast<std::size_t>(archive_->impl_->limits.PartBytes)));
}

}  // namespace tessaro::zip
