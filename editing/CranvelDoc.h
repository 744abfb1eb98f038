#pragma once
// The document: it holds no data of its own; the text lives in the edit view, which loads and
// stores it as a plain file.

#include "platform/Document.h"

class CranvelDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // Asks before Save replaces what another program wrote.
    BOOL ConfirmReplaceChanged(const std::string& path) override;
};
