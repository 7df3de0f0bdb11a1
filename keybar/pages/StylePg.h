// `StylePg`, the StyleSet page: walks the control's style sets, inserts, removes and renames
// them, and edits fifteen properties of the shown one. Edits are written on Apply, and also
// whenever the user moves to another set or inserts one; inserting and removing act at once.
// A new set takes the key typed and starts as a copy of what the page shows.
#pragma once

#include "keybar/pages/FkColorSwatch.h"
#include "keybar/pages/FkPageField.h"
#include "keybar/pages/FkSetPage.h"
#include "platform/com/IFont.h"

#include <QLabel>

#include <array>
#include <optional>
#include <vector>

namespace keybar {

// `FilterSignedDigits`: the text with its first offending character removed (anything after the
// leading run of "-0123456789", else a "-" that is not the first character); null when the text
// is a signed number already.
std::optional<QString> FilterSignedDigits(const QString &text);

class StylePg final : public FkSetPage {
public:
    explicit StylePg(com::IUnknown *outer = nullptr);

    HRESULT Apply() override;
    HRESULT EditProperty(com::DispId id) override;

private:
    // A property edited with a list, a number field or a check box, with its bit in the change
    // mask and the value a number outside -100 to 100 becomes.
    struct Field {
        std::uint32_t bit;
        com::DispId id;
        FkPageField field;
        std::optional<std::int32_t> outOfRange;
    };

    void buildWindow(QWidget *window) override;
    void windowOpened() override;
    void commitSet(bool rename) override;
    void loadSet() override;
    void insertSet(std::int32_t index, const QString &key) override;
    bool removeSet(const com::Variant &indexOrKey) override;

    com::ComPtr<IFkStyleSets> styleSets() const;
    void trackChange(Field &changed);
    void showFont(com::IFontDisp *font);
    void showColors();

    // For one property, or for all with -1.
    void LoadStyleSet(com::DispId id);
    void ClearStylePage();
    void EnableStyleControls(bool enable);
    void CommitStyleSet(bool rename);
    void commitField(IFkStyleSet &set, Field &field);
    void RenameStyleSet(IFkStyleSets &sets);
    void InsertStyleSet(std::int32_t index, const QString &key);
    void ChooseStyleFont();
    void EditStyleColors();

    // In the order of the change mask.
    std::vector<Field> m_fields;
    // BackColor, BorderColor, ForeColor.
    std::array<QPointer<FkColorSwatch>, 3> m_swatches;
    std::array<com::OleColor, 3> m_editedColors;
    std::array<com::OleColor, 3> m_loadedColors;
    QString m_loadedKey;
    com::ComPtr<com::IFontDisp> m_heldFont;
    std::int16_t m_fontSize = 10;
    std::uint8_t m_fontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strikethrough
    QPointer<QLineEdit> m_fontName;
    QPointer<QPushButton> m_fontButton;
    QPointer<QLabel> m_fontSample;
    std::uint32_t m_mask = 0;
};

}  // namespace keybar
