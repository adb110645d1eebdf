/*
 * Shows a message box for a database failure. TrataErroBanco checks the cause in a fixed order:
 * concurrent conflicts get a warning, then value check, foreign key, unique key, not-null, unknown
 * column and changed-by-another each get an error box. It then separately scans the upper-cased
 * text for the database's maintenance-block refusals. These trigger checagemManutencao, which
 * reads the block details on a fresh connection. When nothing matched or that read failed, a
 * general box shows the raw text.
 */
#include "data/TrataErro.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/ClientDataSetErro.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesTexto.h"

#include <QCoreApplication>

namespace vivez {

namespace {

const QString Atencao3 = QStringLiteral("Atenção!!! ");

void caixaErro(const QString& texto)
{
    // Pending events are handled before the modal box appears.
    QCoreApplication::processEvents();
    Mensagens::erro(QStringLiteral("Erro"), texto);
}

// The blocking columns of the client record, read on a connection of its own.
// False when the database could not be read.
bool checagemManutencao(const QString& m)
{
    // A connection of its own, so reading the block columns leaves the session's connections
    // untouched.
    Conexao conexao(QStringLiteral("ConexaoManutencao"));
    try {
        const ArquivoIni ini(PastaIni(QStringLiteral("VURN.INI")) + QStringLiteral("VURN.INI"));
        const QString ano = ini.leTexto(QStringLiteral("VURN"), QStringLiteral("Ano"));
        // The path is the folder of path code "B", then "VURN", the Ano value from VURN.INI and
        // ".FDB".
        conexao.setDatabaseName(CaminhoPorCodigo(QStringLiteral("B")) + QStringLiteral("VURN") + ano
                                + QStringLiteral(".FDB"));
        Consulta q(&conexao);
        q.setSQL(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        q.Open();
        // Only the first row of CADCLI is read.
        const QString bloqueado = q.FieldByName(QStringLiteral("BLOQBANCO")).AsString();
        const QString nome = q.FieldByName(QStringLiteral("BLOQNOME")).AsString();
        const QString msg = q.FieldByName(QStringLiteral("BLOQMSG")).AsString();
        q.Close();
        conexao.Close();
        // Only a BLOQBANCO of exactly "S" adds the blocker's name and note; any other value shows
        // the original message alone.
        if (bloqueado == QStringLiteral("S"))
            caixaErro(Atencao3 + QStringLiteral("\n\nOperação não permitida, banco de dados bloqueado para manutenção!"
                                                "\n\nA Operação será cancelada.\n\nUsuário responsável pelo bloqueio: ")
                      + nome + QStringLiteral("\nMensagem do usuário: ") + msg + QStringLiteral("\n\nErro:") + m);
        else
            caixaErro(m);
        return true;
    } catch (...) {
        try {
            // Closing may itself fail after the first failure; that second error is swallowed.
            conexao.Close();
        } catch (...) {
        }
        return false;
    }
}

} // namespace

QString ExtraiAteAspas(int posicao, const QString& mensagem)
{
    // posicao counts from 1; a position of zero or past the end gives only the line feed.
    const int inicio = posicao - 1;
    if (inicio < 0 || inicio >= mensagem.size())
        return QStringLiteral("\n");
    const int aspas = mensagem.indexOf('"', inicio);
    const int fim = aspas < 0 ? mensagem.size() : aspas + 1;
    return '\n' + mensagem.mid(inicio, fim - inicio);
}

const QString TextoConflitoGravacao =
    QStringLiteral("Outro usuário alterou este mesmo registro ao mesmo tempo que você e nada desta gravação foi "
                   "salvo: o que você digitou continua na tela para conferir e gravar novamente.");

const QString TextoRegistroEmUso =
    QStringLiteral("Este registro está em uso por outro usuário ou tarefa (por exemplo, uma geração dos arquivos do "
                   "SAGRES) e nada desta gravação foi salvo: o que você digitou continua na tela para gravar "
                   "novamente quando ele for liberado.");

const QString TextoRegistroEmUsoOuAlterado =
    QStringLiteral("Este registro está em uso ou foi alterado por outro usuário ou tarefa, e nada desta gravação foi "
                   "salvo: o que você digitou continua na tela para conferir e gravar novamente.");

namespace {

// The sentence of a save that met another transaction on the same row.
const QString& textoConcorrencia(CausaErroBanco causa)
{
    // TempoBloqueio gives the row-in-use sentence and EmUsoOuAlterado the in-use-or-changed one;
    // every other cause reaching here gets the simultaneous-change sentence.
    switch (causa) {
    case CausaErroBanco::TempoBloqueio:
        return TextoRegistroEmUso;
    case CausaErroBanco::EmUsoOuAlterado:
        return TextoRegistroEmUsoOuAlterado;
    default:
        return TextoConflitoGravacao;
    }
}

} // namespace

void TrataErroBanco(const QString& m, CausaErroBanco causa)
{
    try {
        const QString u = MaiusculasAscii(m);
        bool achou = true;
        bool checagemFalhou = false;

        if (EhConflitoConcorrente(causa)) {
            // A retry solves it: the program goes on.
            QCoreApplication::processEvents();
            // A concurrency conflict gets a warning rather than an error box, because saving again
            // can succeed.
            Mensagens::aviso(QStringLiteral("Atenção"), textoConcorrencia(causa));
        } else if (const int p = u.indexOf(QStringLiteral("VALOR_MENOR_ANULADO"));
                   causa == CausaErroBanco::Checagem && p >= 0) {
            // p is the 0-based index of the marker in the upper-cased text; p + 1 turns it into
            // ExtraiAteAspas's 1-based position, so the extract starts at the marker in the
            // original message.
            caixaErro(Atencao3 + QStringLiteral("\n\nErro de checagem! Com essa alteração o valor poderá ficar "
                                                "negativo devido já existir uma anulação! \nA Operação será "
                                                "cancelada.\n\n Checagem:")
                      + ExtraiAteAspas(p + 1, m));
        } else if (causa == CausaErroBanco::ChaveEstrangeira) {
            // The constraint's name is the first one the message quotes.
            const int aspas = m.indexOf(u'"');
            // For the message x "FK_A" y the first quote is at index 2, so the position is 4 and
            // the extract is a line feed followed by FK_A". With no quote the position is 0, which
            // yields only a line feed.
            caixaErro(Atencao3 + QStringLiteral("\n\nExistem Registros que dependem do Registro que você está "
                                                "tentando alterar ou excluir...\nA Operação será cancelada.\n\n"
                                                " Erro de chave estrangeira:")
                      + ExtraiAteAspas(aspas < 0 ? 0 : aspas + 2, m));
        } else if (causa == CausaErroBanco::ChaveUnica) {
            // The box shows the whole upper-cased message.
            caixaErro(Atencao3 + QStringLiteral("\n\nViolação de Chave Primária! Registro já Existe...\n\n"
                                                "A Operação será cancelada.\n")
                      + u);
        } else if (causa == CausaErroBanco::NaoNulo) {
            caixaErro(Atencao3 + QStringLiteral("\n\nCampo de Preencimento Obrigatório!!!\n\nFavor Informar um Valor"));
        } else if (causa == CausaErroBanco::ColunaDesconhecida) {
            caixaErro(Atencao3 + QStringLiteral("\n\nCampo não encontrado na Tabela do Banco de Dados...\n"
                                                "Efetuar Atualização do TABDEF...\n\n"
                                                "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\n\n"
                                                "Erro Campo Não Encontrado:")
                      + u);
        } else if (causa == CausaErroBanco::AlteradoPorOutro) {
            caixaErro(Atencao3 + QStringLiteral("\n\nO registro foi alterado ou excluído por outro usuário depois "
                                                "que você o abriu.\nSuas alterações não foram gravadas: elas "
                                                "continuam na tela sobre os dados atuais.\n"
                                                "Confira e grave novamente."));
        } else {
            // With no cause matched, only the general box follows, unless the refusal text below
            // is found.
            achou = false;
        }
        // The database's own refusals (its triggers' texts, in Portuguese).
        if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))
            || u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
            // This scan runs after the cause chain, so a message that matches a cause and also
            // contains a refusal can show two boxes.
            achou = true;
            // A failed read of the block columns also brings up the general box with the raw
            // message.
            checagemFalhou = !checagemManutencao(m);
        }
        if (!achou || checagemFalhou)
            caixaErro(QStringLiteral("Ocorreram Problemas...\n") + m);
    } catch (...) {
        // The translator itself never fails its caller.
    }
}

void TrataErroBanco(const std::exception& erro)
{
    // The cast order decides the source of text and cause: ErroBanco, then ErroDataSet, then
    // Excecao with cause Outra, and otherwise what() read as UTF-8 with cause Outra.
    if (const auto* e = dynamic_cast<const ErroBanco*>(&erro))
        TrataErroBanco(e->texto(), e->causa());
    else if (const auto* d = dynamic_cast<const ErroDataSet*>(&erro))
        TrataErroBanco(d->texto(), d->causa());
    else if (const auto* x = dynamic_cast<const Excecao*>(&erro))
        TrataErroBanco(x->texto(), CausaErroBanco::Outra);
    else
        TrataErroBanco(QString::fromUtf8(erro.what()), CausaErroBanco::Outra);
}

} // namespace vivez
