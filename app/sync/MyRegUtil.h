#pragma once

#include <QString>

class MyRegUtil {
public:
    /// "" when the e-mail is acceptable, else the message to show.
    static QString checkEmail(const QString& email);
};
