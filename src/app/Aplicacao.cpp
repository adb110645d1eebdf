/*
 * Keeps the message loop alive by catching any exception a handler throws and showing it, with a
 * message chosen by the exception's type.
 */
#include "app/Aplicacao.h"

#include "platform/ClientDataSetErro.h"
#include "platform/Excecao.h"
#include "platform/Mensagens.h"
#include "ui/TextoSimples.h"

namespace vivez {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    InstalaTextoSimples(this);
}

bool TApplication::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        MostraExcecaoAtual();
        return false;
    }
}

void MostraExcecaoAtual()
{
    const QString titulo = QCoreApplication::applicationName();
    try {
        // Rethrowing the exception being handled lets the clauses below sort it by type; called
        // with no exception in flight, this would terminate the program.
        throw;
    } catch (const EAbort&) {
        // the silent abort
    } catch (const Excecao& e) {
        Mensagens::erro(titulo, e.texto());
    } catch (const std::exception& e) {
        Mensagens::erro(titulo, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Mensagens::erro(titulo, QStringLiteral("Erro desconhecido."));
    }
}

} // namespace vivez
