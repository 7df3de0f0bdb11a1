// What the library's three property pages share beyond the standard page: the control they edit
// (always the first object, through `IFkey`; other selected controls are never touched), the
// pages' dialog font, their warnings, and the relayout that follows a write.
#pragma once

#include "keybar/IFkey.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/PropertyPage.h"

namespace keybar {

class FkPropertyPage : public com::PropertyPage {
protected:
    FkPropertyPage(com::IUnknown *outer, const QString &title);

    // Null when the first object is no function-key control.
    com::ComPtr<IFkey> control() const;
    // Makes the control lay itself out and repaint: `Rows` read and put back.
    void relayout() const;

    QWidget *createWindow(QWidget *parent) final;
    // Builds the controls of the page into its new window.
    virtual void buildWindow(QWidget *window) = 0;

    // A warning box over the page with the pages' error caption.
    void warn(const QString &text) const;

    // Reads and writes a property by its number.
    static com::Variant read(com::IDispatch &object, com::DispId id);
    static com::HRESULT write(com::IDispatch &object, com::DispId id, const com::Variant &value);

private:
    com::ModuleLock::Hold m_moduleLock;
};

}  // namespace keybar
