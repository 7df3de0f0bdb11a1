/*
 * Gives the pages their window with its font, and their access to the control, which is looked up
 * anew on each call. `createWindow` sets the font before `buildWindow` runs, so the controls made
 * there inherit it.
 */
#include "keybar/pages/FkPropertyPage.h"

#include "keybar/FkModule.h"

#include <QMessageBox>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

// The module hold is a member and so lasts as long as the page object.
FkPropertyPage::FkPropertyPage(IUnknown *outer, const QString &title)
    : PropertyPage(outer, title), m_moduleLock(FkModule::instance().lock())
{
}

ComPtr<IFkey> FkPropertyPage::control() const
{
    return queryInterface<IFkey>(firstObject());
}

void FkPropertyPage::relayout() const
{
    if (const ComPtr<IFkey> fkey = control()) {
        std::int16_t rows = 0;
        if (succeeded(fkey->get_Rows(&rows)))
            fkey->put_Rows(rows);
    }
}

QWidget *FkPropertyPage::createWindow(QWidget *parent)
{
    auto *window = new QWidget(parent);
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPointSize(9);
    window->setFont(font);
    buildWindow(window);
    return window;
}

void FkPropertyPage::warn(const QString &text) const
{
    QMessageBox::warning(window(), u"ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞのｴﾗｰ"_s, text);
}

Variant FkPropertyPage::read(IDispatch &object, DispId id)
{
    Variant value;
    // The result is dropped; a caller notices a failed read only by the variant it gets.
    object.Invoke(id, InvokeKind::PropertyGet, {}, &value);
    return value;
}

HRESULT FkPropertyPage::write(IDispatch &object, DispId id, const Variant &value)
{
    return object.Invoke(id, InvokeKind::PropertyPut, std::span(&value, 1), nullptr);
}

}  // namespace keybar
