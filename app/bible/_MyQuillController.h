#pragma once

#include "bible/QuillController.h"

class MyBibleDictTextEdit;

/// The editor controller of an entry view: every format change marks the
/// entry as changed.
class _MyQuillController : public QuillController {
    Q_OBJECT
public:
    _MyQuillController(const QList<Operation>& operations, MyBibleDictTextEdit* entryView);

    /// The view it belongs to (which owns it).
    MyBibleDictTextEdit* entryView;

    void formatText(int index, int length, const QString& attribute, const QVariant& value) override;
};
