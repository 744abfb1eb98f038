#pragma once
// The document: it holds no data of its own; the text lives in the edit view.

#include "platform/Document.h"

class CranvelDoc : public CDocument {
public:
    BOOL OnNewDocument() override;
};
