#pragma once
// A test peer written in Python (support/servidor_*.py): started with its
// arguments and secrets in the environment, it prints its port on the first
// line of standard output when it accepts connections. Killed with the object;
// it also ends by itself when its standard input closes.
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <utility>

class TServidorPython
{
public:
    TServidorPython(const QString &script, const QStringList &argumentos,
                    const QList<std::pair<QString, QString>> &ambiente, const char *nome)
    {
        QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
        for (const auto &[chave, valor] : ambiente)
            variaveis.insert(chave, valor);
        m_processo.setProcessEnvironment(variaveis);
        m_processo.start(Python(), QStringList{script} + argumentos);

        const QDeadlineTimer prazo(20000);
        while (!m_processo.canReadLine() && m_processo.state() != QProcess::NotRunning
               && !prazo.hasExpired())
            m_processo.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
        bool ok = false;
        m_porta = m_processo.canReadLine() ? m_processo.readLine().trimmed().toInt(&ok) : 0;
        if (!ok) {
            const QByteArray erro = m_processo.readAllStandardError();
            Para();
            throw std::runtime_error(std::string("o servidor ") + nome
                                     + " de teste não subiu: " + erro.toStdString());
        }
    }
    ~TServidorPython() { Para(); }
    TServidorPython(const TServidorPython &) = delete;
    TServidorPython &operator=(const TServidorPython &) = delete;

    int Porta() const { return m_porta; }

    // Debian's interpreter holds the packages ./pdv installs; a python3 found
    // earlier on PATH (pyenv, a virtual environment) may lack them.
    static QString Python()
    {
        const QString sistema = QStringLiteral("/usr/bin/python3");
        return QFileInfo::exists(sistema) ? sistema : QStringLiteral("python3");
    }

private:
    void Para()
    {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }

    QProcess m_processo;
    int m_porta = 0;
};
