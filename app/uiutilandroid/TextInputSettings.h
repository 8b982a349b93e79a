#pragma once

/// The kind of text a field takes (chooses the keyboard and input hints).
enum class TextInputType { Text, Multiline, Number, Phone, Datetime, EmailAddress, Url, VisiblePassword, Name };

/// Automatic capitals while typing (only soft keyboards act on it).
enum class TextCapitalization { None, Sentences, Words, Characters };

/// The meaning of the submit key.
enum class TextInputAction { None, Done, Go, Search, Send, Next, Previous, Newline };
