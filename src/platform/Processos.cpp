#include "platform/Processos.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace vivez {

namespace {
const char* const VariavelSenha = "VIVEZ_SENHA_BANCO";

// Takes the password out of the process environment while it lives and puts
// it back after.
class SemSenhaNoAmbiente {
public:
    SemSenhaNoAmbiente() : m_tinha(qEnvironmentVariableIsSet(VariavelSenha)), m_valor(qgetenv(VariavelSenha))
    {
        if (m_tinha)
            qunsetenv(VariavelSenha);
    }
    ~SemSenhaNoAmbiente()
    {
        if (m_tinha)
            qputenv(VariavelSenha, m_valor);
    }
    SemSenhaNoAmbiente(const SemSenhaNoAmbiente&) = delete;
    SemSenhaNoAmbiente& operator=(const SemSenhaNoAmbiente&) = delete;

private:
    bool m_tinha;
    QByteArray m_valor;
};
} // namespace

QProcessEnvironment AmbienteProcessoFilho()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QString::fromLatin1(VariavelSenha));
    return ambiente;
}

bool IniciaProcesso(const QString& programa, const QStringList& argumentos)
{
    if (programa.trimmed().isEmpty())
        return false;
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.setProcessEnvironment(AmbienteProcessoFilho());
    return processo.startDetached();
}

bool AbreNoDesktop(const QString& caminho)
{
    // The desktop starts its program from this process's environment.
    const SemSenhaNoAmbiente semSenha;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

} // namespace vivez
