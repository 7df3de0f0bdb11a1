/*
 * While an instance lives, QDesktopServices hands URLs of the listed schemes to its open slot;
 * other schemes are unaffected.
 */
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>

namespace testing_support {
namespace {

const char *const kSchemes[] = {"file", "http", "https", "mailto", "ftp", "javascript"};

}  // namespace

UrlRecorder::UrlRecorder()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    // Unsetting does not bring back a handler that was registered before this object.
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace testing_support
