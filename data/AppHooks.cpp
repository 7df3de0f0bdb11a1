/*
 * Keeps one replaceable handler for each application hook and forwards the framework's calls to
 * it. Each handler sits in a function-local static that both its setter and its caller reach
 * through the same accessor, so a new handler takes effect from the next call. While a handler is
 * empty, the call returns and leaves its reference arguments untouched.
 */
#include "data/AppHooks.h"

namespace Usr {

namespace {

HookHandler &hookHandler()
{
    // Built on first use, so a handler can be installed even during another file's static
    // initialisation.
    static HookHandler installed;
    return installed;
}

LabelHandler &labelHandler()
{
    static LabelHandler installed;
    return installed;
}

ConditionAskHandler &conditionAskHandler()
{
    static ConditionAskHandler installed;
    return installed;
}

LookupHandler &lookupHandler()
{
    static LookupHandler installed;
    return installed;
}

}  // namespace

void usLkUp(const QString &sTb, const QString &sFd, const QString &sEn, QString &sQ, std::int16_t &iAns,
            QString &sNxt)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (lookupHandler())
        lookupHandler()(sTb, sFd, sEn, sQ, iAns, sNxt);
}

void setLookupHandler(LookupHandler handler)
{
    lookupHandler() = std::move(handler);
}

void usJknAsk(ConditionAsk &ask)
{
    if (conditionAskHandler())
        conditionAskHandler()(ask);
}

void setConditionAskHandler(ConditionAskHandler handler)
{
    conditionAskHandler() = std::move(handler);
}

void usHook(const QString &sHook, HookArguments &vAry)
{
    if (hookHandler())
        hookHandler()(sHook, vAry);
}

void usFdLbl(QString &sFd, QString &sLabel, QString &sFormat, const QString &sLnh)
{
    if (labelHandler())
        labelHandler()(sFd, sLabel, sFormat, sLnh);
}

bool hookHeard()
{
    return bool(hookHandler());
}

void setHookHandler(HookHandler handler)
{
    hookHandler() = std::move(handler);
}

void setLabelHandler(LabelHandler handler)
{
    labelHandler() = std::move(handler);
}

}  // namespace Usr
