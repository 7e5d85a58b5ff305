// Comments, their thread records, the people part and permission ranges.
#pragma once

#include <string>

namespace tessaro::model {

// What a w:comment element says about its comment.
struct CommentMeta {
    std::string Author;
    std::string Date;  // as written, not parsed
    std::string Initials;
    std::string ParaID;  // paraId of the first top-level paragraph with one; joins the thread
};

// The thread record of one comment.
struct CommentExtended {
    std::string ParaID;  // the key the record is stored under
    std::string ParentParaID;  // the comment replied to; empty for a thread's first comment
    bool Done = false;
    std::string DurableID;
};

// One person of the people part.
struct Person {
    std::string ID;  // the author name
    std::string Name;
    std::string ProviderID;
    std::string Email;  // presence userId
};

// An editable range of a protected document, opened by w:permStart.
struct PermissionRange {
    std::string ID;  // never empty in Document::PermissionRanges
    std::string EditorGroup;  // "edGrp"
    std::string Editor;       // "ed"
};

}  // namespace tessaro::model
