// `GenPg`, the General page: the control's layout, appearance and behaviour properties, and the
// choice of its active key set and active style set. Each property is written on Apply only
// when its value differs from the one the page last loaded or wrote.
#pragma once

#include "keybar/pages/FkPageField.h"
#include "keybar/pages/FkPageMessages.h"
#include "keybar/pages/FkPropertyPage.h"

#include <vector>

namespace keybar {

class GenPg final : public FkPropertyPage {
public:
    explicit GenPg(com::IUnknown *outer = nullptr);

    HRESULT SetObjects(std::span<com::IUnknown *const> objects) override;
    HRESULT Apply() override;
    HRESULT EditProperty(com::DispId id) override;

private:
    // A property of the page with its change mark: set while the shown value differs from the
    // loaded one, and what Apply writes.
    struct Field {
        com::DispId id;
        FkPageField field;
        bool marked = false;
    };

    void buildWindow(QWidget *window) override;
    void windowOpened() override;
    Field &field(com::DispId id);
    void trackChange(Field &changed);
    void clearMarks();
    void messageReceived(FkPageMessage message);

    void FillStyleSetList();
    void FillKeySetList();
    void fillSetList(Field &list, bool styleSets);
    // For one property (always with `Enabled`), or for all with -1.
    void LoadPageValues(com::DispId id);
    void loadActiveSet(IFkey &fkey, Field &list);
    void ApplyPageValues();
    void applyRows(IFkey &fkey, Field &rows);
    void applyColGroups(IFkey &fkey, Field &colGroups);
    void applyActiveSet(IFkey &fkey, Field &list);

    // In the order Apply writes them.
    std::vector<Field> m_fields;
};

}  // namespace keybar
