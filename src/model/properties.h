// Core and application document properties (docProps/core.xml, docProps/app.xml). Texts are
// as written; counts are 0 and texts empty when not given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::model {

struct HeadingPair {
    std::string Name;
    std::int64_t Count = 0;  // how many part titles fall under it
};

struct Properties {
    std::string Title;     // core title
    std::string Author;    // core creator
    std::string Subject;
    std::string Company;   // application
    std::string Manager;
    std::string Application;
    std::int64_t Pages = 0;
    std::int64_t Words = 0;
    std::int64_t Characters = 0;
    std::int64_t Lines = 0;
    std::int64_t TotalTime = 0;
    std::string Keywords;
    std::string Comments;    // core description
    std::string CreateDate;  // core created, not parsed
    std::string ModifyDate;  // core modified
    std::string PrintDate;   // core lastPrinted
    std::string LastModifiedBy;
    std::string Revision;    // core revision
    std::string ContentStatus;
    std::string Language;
    std::string Version;
    std::int64_t Paragraphs = 0;
    std::int64_t CharactersWithSpaces = 0;
    std::vector<HeadingPair> HeadingPairs;
    std::vector<std::string> TitlesOfParts;
};

}  // namespace tessaro::model
