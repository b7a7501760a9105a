#pragma once
// The leak checker at the end of a test process, for the one case that must go
// without it: after the Firebird client fails to attach a database file that
// does not exist, the main thread's dynamic TLS table holds a broken record and
// the checker's thread walk crashes on it (depending on the binary's layout),
// failing a test that passed. Call it from that test; the process then ends
// without the check.
void DesligaVerificacaoDeVazamentos();
