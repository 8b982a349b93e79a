#pragma once

#include "sync/MyRegWebEmail.h"
#include "sync/MyRegWebPassword.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

/// The account record and the three requests of the account service: check
/// an e-mail, create or update the account, send the forgotten-password mail.
class MyRegWeb : public MyRegWebPassword {
public:
    MyRegWeb() = default;

    QString email;
    /// The bcrypt hash of the password; "" when none.
    QString pwbc;
    QString userName;
    std::optional<MyRegWebEmail> answerEmail;
    QStringList errorV;

    /// A record filled from the stored account.
    static MyRegWeb getDefRegWeb();
    static void fillDef(MyRegWeb& record);

    /// Requests; a failed transfer raises MyIOException, an error the service
    /// reports ends up in errorV. Nothing is sent for an empty e-mail.
    QCoro::Task<> checkEmail();
    QCoro::Task<> registerUser(QString password, QString newPassword);
    QCoro::Task<> sendEmailForgottenPassword();

    void importXML(const QString& answer);
    bool isError() const { return !errorV.isEmpty(); }
    QString getErrors() const { return errorV.join(QLatin1Char('\n')); }

    static QString getPlatformStr() { return QStringLiteral("PC"); }

private:
    QCoro::Task<> send(const QString& operation, const QList<std::pair<QString, QString>>& keys);
};
