/*
 * SAT device emulator: the CF-e-SAT function set with C linkage (cdecl).
 *
 * Every function answers one pipe-separated line, starting with the session
 * number it was given. The returned pointer belongs to the library: it stays
 * valid until the next call of any of these functions on the same thread and
 * must never be freed; copy it at once.
 *
 * The device keeps its state in a folder: the environment variable
 * PDV_SAT_EMULADOR_PASTA, else "sat-emulador" beside the library file.
 * "config.ini" there (key=value lines, '#' comments) overrides the defaults;
 * "estado.ini" holds what the device changed itself (counter, last CF-e,
 * activation code, lock); "sessoes" keeps the answers of the last 100 calls
 * (for ConsultarNumeroSessao, after a restart too); "sat.log" is its log; "sat-chave.pem" and
 * "sat-certificado.pem" are made on first use.
 *
 * All calls are serialised by one lock inside the library.
 */
#ifndef SATEMULADOR_H
#define SATEMULADOR_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define SATEMU_EXPORTA __attribute__((visibility("default")))
#else
#define SATEMU_EXPORTA
#endif

SATEMU_EXPORTA const char *AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao,
                                     const char *CNPJ, int cUF);
SATEMU_EXPORTA const char *ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao,
                                                         const char *certificado);
SATEMU_EXPORTA const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao,
                                            const char *dadosVenda);
SATEMU_EXPORTA const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao,
                                               const char *chave, const char *dadosCancelamento);
SATEMU_EXPORTA const char *ConsultarSAT(int numeroSessao);
SATEMU_EXPORTA const char *TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao,
                                        const char *dadosVenda);
SATEMU_EXPORTA const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao);
SATEMU_EXPORTA const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao,
                                                 int cNumeroDeSessao);
SATEMU_EXPORTA const char *ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao,
                                                     const char *dadosConfiguracao);
SATEMU_EXPORTA const char *AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao,
                                              const char *CNPJvalue, const char *assinaturaCNPJs);
SATEMU_EXPORTA const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao);
SATEMU_EXPORTA const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao);
SATEMU_EXPORTA const char *BloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
SATEMU_EXPORTA const char *DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao);
SATEMU_EXPORTA const char *TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao,
                                                  const char *novoCodigo, const char *confNovoCodigo);

#ifdef __cplusplus
}
#endif

#endif
