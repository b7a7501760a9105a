#pragma once
// A test peer written in Python (a script of support/): started with its
// arguments, ready once it prints its port as the first line of standard
// output, killed with the object.
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <stdexcept>
#include <string>

class TServidorPythonTeste
{
public:
    TServidorPythonTeste() = default;
    ~TServidorPythonTeste()
    {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
    TServidorPythonTeste(const TServidorPythonTeste &) = delete;
    TServidorPythonTeste &operator=(const TServidorPythonTeste &) = delete;

    // Starts `script` and waits for its port. Throws when it does not come up
    // (with what the script wrote to standard error); `nome` names it there.
    void Inicia(const QString &script, const QStringList &argumentos, const char *nome,
                const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
    {
        m_processo.setProcessEnvironment(ambiente);
        m_processo.start(Python(), QStringList{script} + argumentos);
        const QDeadlineTimer prazo(20000);
        while (!m_processo.canReadLine() && m_processo.state() != QProcess::NotRunning
               && !prazo.hasExpired())
            m_processo.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
        bool ok = false;
        m_porta = m_processo.canReadLine() ? m_processo.readLine().trimmed().toInt(&ok) : 0;
        if (!ok) {
            const QByteArray erro = m_processo.readAllStandardError();
            m_processo.kill();
            m_processo.waitForFinished(5000);
            throw std::runtime_error(std::string(nome)
                                     + " de teste não subiu: " + erro.toStdString());
        }
    }

    int Porta() const { return m_porta; }

private:
    // Debian's interpreter holds the packages ./pdv installs; a python3 found
    // earlier on PATH (pyenv, a virtual environment) may lack them.
    static QString Python()
    {
        const QString sistema = QStringLiteral("/usr/bin/python3");
        return QFileInfo::exists(sistema) ? sistema : QStringLiteral("python3");
    }

    QProcess m_processo;
    int m_porta = 0;
};
