#pragma once

#include "uiutil/MyDialog.h"

#include "util/MyHashMap.h"

#include <QString>

#include <memory>

class EditText;
class MyButtonBlue;
class MyButtonCream;
class RadioButton;
class TextView;

/// The local-data question of a first synchronisation with a cloud that
/// already holds data: keep the local data, keep it and refresh it from the
/// cloud, or delete it (confirmed with a code).
class MySyncAskStartDialog : public MyDialog {
public:
    MySyncAskStartDialog(MyHashMap<QString, qint64> cloudCounts, MyHashMap<QString, qint64> localCounts);
    ~MySyncAskStartDialog() noexcept override;

    void initState() override;
    std::shared_ptr<View> layout_sync_ask_start();
    static qint64 getCount(const MyHashMap<QString, qint64>& counts, const QString& shortTableName);
    void okButtonClicked();
    /// Shown so that a stray click beside it keeps the question; Escape and the close button still close it.
    void showQuestion();
    bool keyPressed(QKeyEvent* event) override;

private:
    std::shared_ptr<MyButtonBlue> m_okButton;
    std::shared_ptr<MyButtonCream> m_cancelButton;
    std::shared_ptr<TextView> m_syncInfoTextView;
    std::shared_ptr<TextView> m_captcha1TextView;
    std::shared_ptr<TextView> m_captcha2TextView;
    std::shared_ptr<EditText> m_captchaEditText;
    std::shared_ptr<RadioButton> m_preserveLocalRadioButton;
    std::shared_ptr<RadioButton> m_syncWithDownloadLocalRadioButton;
    std::shared_ptr<RadioButton> m_deleteLocalRadioButton;
    QString m_confirmCode;
    MyHashMap<QString, qint64> m_cloudCounts;
    MyHashMap<QString, qint64> m_localCounts;

    void showCode(bool show);
    std::shared_ptr<View> m_content;
};
