// Small WordprocessingML snippets for tests that build a body out of runs and paragraphs.
#pragma once

#include <string>

namespace tessaro::test::wml {

// A run of `text` (spaces kept) with the run properties `rPr` (without the w:rPr element).
inline std::string run(const std::string& text, const std::string& rPr = "") {
    return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// A paragraph of `runs` with the paragraph properties `pPr` (without the w:pPr element).
inline std::string para(const std::string& runs, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + runs + "</w:p>";
}

// `n` words of two lengths ("lengthy", then two "word"s), enough to wrap lines.
inline std::string words(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + std::string(i % 3 ? "word" : "lengthy");
    return out;
}

}  // namespace tessaro::test::wml
