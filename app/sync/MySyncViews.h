#pragma once
// Small view builders the account and sync dialogs share.

#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"

#include "util/MyHashMap.h"

#include <QString>

#include <functional>
#include <memory>

class MyDialog;

/// A text field whose characters are hidden.
class MyPasswordEditText : public EditText {
public:
    ViewWidget* buildCustomWidget(ViewState* state) override;
};

namespace syncviews {

QString tr(const QString& key);
std::shared_ptr<TextView> label(const QString& id, const QString& text, double size = 0, bool bold = false);
std::shared_ptr<LinearLayout> column(const QString& id, std::initializer_list<std::shared_ptr<View>> children);
std::shared_ptr<EditText> field(const QString& id, bool password = false);
/// The four lines of row counts the sync dialogs show (notes, commentary,
/// verse lists, highlights), each after a line break.
QString countLines(const MyHashMap<QString, qint64>& counts);
/// The drawn confirmation code: 1000 to 9989.
QString drawConfirmCode();

} // namespace syncviews
