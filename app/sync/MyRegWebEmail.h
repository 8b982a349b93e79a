#pragma once

#include <QString>

/// The account as the last answer of the account service reported it.
struct MyRegWebEmail {
    QString email;
    /// Whether the service reported a password for the account. What it sent
    /// is never decoded or kept: only its presence matters.
    bool hasPassword = false;
};
