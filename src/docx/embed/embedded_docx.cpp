#include "docx/embed/embedded_docx.h"

#include <fmt/format.h>

#include "model/plain_text.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "platform/crypto/digest.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The key of an embedded package among those of its conversion: the SHA-256 of its bytes and
// the depth it is parsed at (a package parsed at the deepest level leaves its own embedded
// packages out, so the same bytes higher up give more).
std::string embedKey(const std::string& bytes, int depth) {
    crypto::Hasher sha(crypto::HashAlg::Sha256);
    unsigned char digest[crypto::kMaxDigestSize];
    sha.update(bytes).finish(digest);
    std::string key(reinterpret_cast<const char*>(digest), sha.size());
    key += fmt::format(":{}", depth);
    return key;
}

}  // namespace

Blocks extractEmbeddedDocxBlocks(const zip::Entry& part, const embedNesting& outer) {
    if (outer.depth >= limits::kMaxEmbedNesting)
        throw Error(fmt::format("embedded documents nested more than {} deep",
                                limits::kMaxEmbedNesting));
    const std::string bytes = part.read();
    const embedNesting inner{outer.depth + 1, outer.parsed, part.archive().budget(),
                             outer.content, outer.notes};
    auto [it, fresh] = outer.parsed->try_emplace(embedKey(bytes, inner.depth));
    parsedEmbed& result = it->second;
    if (fresh) {
        try {
            MemorySource source(bytes.data(), bytes.size());
            auto doc = parsePackage(source, static_cast<std::int64_t>(bytes.size()), "",
                                    part.archive().limits(), inner);
            for (const Section& s : doc->Sections)
                result.blocks.insert(result.blocks.end(), s.Blocks.begin(), s.Blocks.end());
        } catch (const Error& e) {
            result.error = e.what();
        }
    }
    if (!result.error.empty()) throw Error(result.error);
    return result.blocks;
}

std::string flattenEmbeddedDocxText(const Blocks& blocks) { return plainText(blocks); }

}  // namespace tessaro::docx
