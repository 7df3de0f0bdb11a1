// The function-key bar view as the container of its bar control: the control runs in user
// mode and takes the view's font as its ambient font. The site offers no extended control, so
// the control has no alignment of its own and the view places it.
#pragma once

#include "platform/com/IDispatch.h"
#include "platform/com/Object.h"

#include <QPointer>
#include <QWidget>

namespace shell {

class uFkySite final : public com::Object<com::IDispatch> {
public:
    explicit uFkySite(QWidget *view) : m_view(view) {}

    com::HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    com::HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments,
                        com::Variant *result) override;

private:
    // The control may outlive the view for the rest of one of its own events.
    QPointer<QWidget> m_view;
};

}  // namespace shell
