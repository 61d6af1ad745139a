#pragma once
// The child mode of the signature test program (SignLocaleTest.cpp):
// `--draw-signature OUT TEXT FAMILY SIDE` draws a signature and writes what
// was drawn to OUT. `args` are the four after the option; returns the exit
// status.
#include <QStringList>

int drawSignatureChild(QStringList const& args);
