#pragma once
// The paper of the report templates on this machine: system printers by name and
// the preview window. The program and the window tests install it at start.
void InstalaSaidaRelatorio();
