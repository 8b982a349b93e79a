/*
 * Routes translate requests to the registered dialog, or to a null object that only reports the
 * dialog as not available.
 */
#include "stackpanel/MyTranslateDialogNull.h"

#include "util/MyNullService.h"

namespace {

MyTranslateDialogNull g_nullTranslate;
MyTranslateDialogInterface* g_translate = &g_nullTranslate;

} // namespace

MyTranslateDialogInterface& MyTranslateDialogInterface::instance() { return *g_translate; }

void MyTranslateDialogInterface::setInstance(MyTranslateDialogInterface* dialog)
{
    // Null selects the null object again, so g_translate can be dereferenced at any time.
    g_translate = dialog ? dialog : &g_nullTranslate;
}

void MyTranslateDialogNull::openTranslateDialog(const QString&, const QString&, const QString&, const QString&,
                                                const std::optional<VerseParam>&, bool)
{
    MyNullService::notAvailable("MyTranslateDialogInterface", "openTranslateDialog");
}
