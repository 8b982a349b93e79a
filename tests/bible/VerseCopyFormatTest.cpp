#include "bible/VerseCopyFixture.h"

#include <cstdio>

TEST_F(VerseCopyTest, Explore)
{
    install(QStringLiteral("strongs.dic"), ModuleKindWriter::dictionary(verseCopyStrongDictionary()));
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    auto& o = *dialog->verseCopyParametersLayout;
    auto show = [&](const char* what) {
        std::printf("%s html=[%s]\nplain=[%s]\n", what, qPrintable(dialog->fillFormatText2(0, false)),
                    qPrintable(dialog->getVerseTextForCopy()));
    };
    dialog->formatRadioButtonClicked(1);
    set(o, {3}, true);
    show("single with code");
    dialog->formatRadioButtonClicked(3);
    set(o, {3}, true);
    dialog->toVerseParam = VerseParam(1, 2, 2, QStringLiteral("KJV"));
    show("F3 cross chapter with code");
    dialog->formatRadioButtonClicked(5);
    show("F5 cross chapter");
    dialog->formatRadioButtonClicked(1);
    dialog->toVerseParam = VerseParam(1, 1, 1, QStringLiteral("KJV"));
    set(o, {13}, true);
    show("F1 strong");
    set(o, {13}, false);
    set(o, {15}, true);
    show("F1 dict");
    set(o, {13}, true);
    show("F1 dict strong");
    set(o, {13,15}, false);
    o.verseNumberDelimiterBeforeTextField->setText("<b>&");
    show("delim");
    std::printf("label=[%s]\n", qPrintable(dialog->verseFromTextView->getText().value_or("none")));
    std::printf("errors=%s\n", qPrintable(errors.join("|")));
}
