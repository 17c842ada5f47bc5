#pragma once

#include "catalogue/_Super_Quillomere.h"

namespace catalogue {

// The catalogue service client. The app sends only the category list through it
// (getCategories with "drawings.getCategories" and the token held); each screen that uses it
// owns its own instance.
class Quillomere final : public _Super_Quillomere {
    Q_OBJECT

public:
    explicit Quillomere(QObject* parent = nullptr) : _Super_Quillomere(parent) {}

protected:
    void preInitializeService() override { _Super_Quillomere::preInitializeService(); }
};

} // namespace catalogue
