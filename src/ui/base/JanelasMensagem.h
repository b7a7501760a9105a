#pragma once
// Makes the real message and wait windows the default way the program speaks to
// the operator (when there is a QApplication; standard error otherwise). The
// program and the window tests call it at start.
void InstalaJanelasMensagem();
