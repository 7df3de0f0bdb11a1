// `KeyPg`, the KeySet page: walks the control's key sets, inserts, removes and renames them, and
// within the shown set walks the items F1 to F12 and edits each one's caption, tooltip, button,
// enabled state, colours (its own or the active style set's) and picture. The shown item is
// written on Apply, and also whenever the user moves to another item or set or inserts a set;
// inserting and removing act at once. A new set takes the key typed and a copy of the shown item.
#pragma once

#include "keybar/pages/FkColorSwatch.h"
#include "keybar/pages/FkPageField.h"
#include "keybar/pages/FkPicturePreview.h"
#include "keybar/pages/FkSetPage.h"

#include <QCheckBox>
#include <QLabel>

#include <array>
#include <vector>

namespace keybar {

// The message for a picture that could not be loaded: the system's text for the code when it
// has one, else the text for the control error it is.
QString pictureErrorText(com::HRESULT hr);

class KeyPg final : public FkSetPage {
public:
    explicit KeyPg(com::IUnknown *outer = nullptr);

    HRESULT Apply() override;
    HRESULT EditProperty(com::DispId id) override;

private:
    static constexpr std::int16_t itemCount = 12;

    // `ButtonIndex` or `Enabled`, with its bit in the change mask.
    struct Field {
        std::uint16_t bit;
        com::DispId id;
        FkPageField field;
    };

    void buildWindow(QWidget *window) override;
    void windowOpened() override;
    void commitSet(bool rename) override;
    void loadSet() override;
    void insertSet(std::int32_t index, const QString &key) override;
    bool removeSet(const com::Variant &indexOrKey) override;

    com::ComPtr<IFkKeySets> keySets() const;
    com::ComPtr<IFkKeyItem> itemAt(std::int16_t index) const;
    // A colour that follows the active style set, as it shows.
    com::OleColor styleColor(std::size_t color) const;
    void trackChange(Field &changed);
    void navigateItems(int position, int delta);
    void showStyleColors();
    void showPicture();

    void LoadKeySet();
    void LoadKeyItem(std::int16_t index);
    void ClearKeyPage();
    void EnableKeyControls(bool enable);
    void UseStyleColorClicked(std::size_t color);
    void EditKeyColors();
    void BrowsePicture();
    void ClearPicture();
    void SaveKeyItem(std::int16_t index, bool relayoutAfter);
    void CommitKeySet(bool rename);
    void RenameKeySet(IFkKeySets &sets);
    void InsertKeySet(std::int32_t index, const QString &key);

    std::int16_t m_item = 0;
    QString m_loadedKey;
    std::vector<Field> m_fields;
    // BackColor, ForeColor, MaskColor; -1 follows the active style set.
    std::array<com::OleColor, 3> m_loadedColors;
    std::array<com::OleColor, 3> m_editedColors;
    std::array<QPointer<FkColorSwatch>, 3> m_swatches;
    std::array<QPointer<QCheckBox>, 3> m_useStyleColors;
    com::ComPtr<com::IPictureDisp> m_heldPicture;
    std::uint16_t m_mask = 0;
    bool m_keyEdited = false;
    QPointer<QLabel> m_itemIndex;
    QPointer<FkUpDown> m_itemUpDown;
    QPointer<QLabel> m_itemKey;
    QPointer<QLineEdit> m_caption;
    QPointer<QLineEdit> m_toolTip;
    QPointer<FkPicturePreview> m_preview;
    QPointer<QPushButton> m_browse;
    QPointer<QPushButton> m_clear;
};

}  // namespace keybar
