#pragma once

#include <QString>

#include <memory>

class MyTranslateDialog;

/// One search of the word-translate dialog. Its body has no wait, so start
/// runs the whole search (and the table build) before it returns.
class MyTranslateSearchThread {
public:
    MyTranslateSearchThread(QString word, QString nextWord, QString afterNextWord, MyTranslateDialog* dialog);

    QString word;
    QString nextWord;
    QString afterNextWord;
    MyTranslateDialog* myTranslateDialog;

    void start();
    void run();
};
