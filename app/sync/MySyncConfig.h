#pragma once

#include <QString>

/// Where the sync and account services live, and the key of the password
/// encoding that the account service shares. One place for all of them; tests
/// and a person running the local server point them elsewhere.
class MySyncConfig {
public:
    /// Base address of the sync service, ending in "/". The environment
    /// variable LUMENVERSE_SYNC_URL, when set, wins over the built-in address.
    static QString getSyncBaseUrl();
    /// Base address of the account service, ending in "/"; the same variable applies.
    static QString getAccountBaseUrl();
    /// For tests: both addresses; an empty text goes back to the default.
    static void setBaseUrlOverride(const QString& url);

    /// The 13-character key of the reversible password encoding.
    static QString getAccountEncodingKey();
};
