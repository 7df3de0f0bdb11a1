// The application's side of the framework: the named hook, the label hook and the field-relation
// list (Sys::sFdRel). The framework raises the hooks at fixed points (before a change-log row is
// written, before a reference table is copied, when the settings text is empty, after a field's
// label is looked up) so that the roster module can answer or adjust the arguments; elements and
// overrides are passed by reference. The roster module installs its handlers at start-up; until
// then, and for every name a handler does not handle, the arguments stay as they are.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Usr {

using HookArguments = std::vector<core::Variant>;
using HookHandler = std::function<void(const QString &sHook, HookArguments &vAry)>;
using LabelHandler =
    std::function<void(QString &sFd, QString &sLabel, QString &sFormat, const QString &sLnh)>;

void usHook(const QString &sHook, HookArguments &vAry);
// Whether a handler listens: a caller that builds arguments row after row may skip them unheard.
bool hookHeard();

// Called after a field's label and format were looked up: a label or format the handler leaves
// in the overrides replaces the looked-up one. sLnh is the field's entry attribute, or empty.
void usFdLbl(QString &sFd, QString &sLabel, QString &sFormat, const QString &sLnh);

// The application's pick list for a view's cell whose host gave none: it may set the statement,
// the answer kind and the next cell; a field it has no list for keeps all three.
using LookupHandler = std::function<void(const QString &sTb, const QString &sFd, const QString &sEn, QString &sQ,
                                         std::int16_t &iAns, QString &sNxt)>;
void usLkUp(const QString &sTb, const QString &sFd, const QString &sEn, QString &sQ, std::int16_t &iAns,
            QString &sNxt);

// The exit before the condition grid asks for a value: an application may set the candidate
// SQL and the list kind (3 asks nothing). Empty by default.
struct ConditionAsk {
    QString &column;
    QString &value;
    QString &sql;
    bool &local;
    int &kind;
    QString &narrowing;
    QString &extra;
    bool &explicitRequest;
};
using ConditionAskHandler = std::function<void(ConditionAsk &ask)>;
void usJknAsk(ConditionAsk &ask);

// An empty handler puts the default back.
void setHookHandler(HookHandler handler);
void setLabelHandler(LabelHandler handler);
void setConditionAskHandler(ConditionAskHandler handler);
void setLookupHandler(LookupHandler handler);

}  // namespace Usr
