/*
 * Turns database connection failures and configuration problems into Portuguese sentences for the
 * user. TextoFalhaConexao picks a sentence from the error's cause and names either the database
 * path or its server part, which TemServidor and servidorDe split off. ErroReconexao wraps that
 * sentence in a new ErroBanco that keeps the original cause and engine text. The remaining
 * functions check the year read from VURN.INI and word its absence or a bad value.
 */
#include "data/FalhaConexao.h"

#include <QRegularExpression>

namespace vivez {

bool TemServidor(const QString& caminhoBanco)
{
    // "server:path" or "server/port:path"; "C:\..." is a drive letter and a
    // local Linux path starts with "/".
    static const QRegularExpression servidor(QStringLiteral(R"(^[^/\\:]{2,}(/[A-Za-z0-9_]+)?:)"));
    // "srv:C:\db.fdb" and "srv/3050:/d/x.fdb" match. "C:\db.fdb" fails because only one character
    // comes before the colon, and "/home/x.fdb" fails because it starts with a slash.
    return servidor.match(caminhoBanco).hasMatch();
}

namespace {

// The server part of "server[/port]:path".
QString servidorDe(const QString& caminho)
{
    // For "srv/3050:/d/x.fdb" this gives "srv/3050", the text before the first colon; a local path
    // is returned whole.
    return TemServidor(caminho) ? caminho.left(caminho.indexOf(u':')) : caminho;
}

} // namespace

QString TextoFalhaConexao(const ErroBanco& erro, const QString& caminho, const QString& textoAusente)
{
    switch (erro.causa()) {
    case CausaErroBanco::ArquivoAusente:
        // The missing-file sentence comes from the caller, so each caller can word it for its own
        // database; ErroReconexao passes one that names the path.
        return textoAusente;
    case CausaErroBanco::Login:
        return QStringLiteral("Usuário ou senha do banco de dados inválidos (base de dados %1).").arg(caminho);
    case CausaErroBanco::ServidorInacessivel:
        return QStringLiteral("Servidor do banco de dados inacessível: %1 (base de dados %2).")
            .arg(servidorDe(caminho), caminho);
    case CausaErroBanco::NaoEhBanco:
        return QStringLiteral("O arquivo %1 não é uma base de dados válida.").arg(caminho);
    case CausaErroBanco::EmUso:
        return QStringLiteral("A base de dados %1 está em uso exclusivo por outro processo.").arg(caminho);
    case CausaErroBanco::Desligada:
        return QStringLiteral("A base de dados %1 está fechada para manutenção.").arg(caminho);
    case CausaErroBanco::ServidorSemResposta:
        return QStringLiteral("O servidor do banco de dados %1 não respondeu em %2 segundos (base de dados %3). "
                              "Ele pode estar travado ou sobrecarregado; tente novamente em alguns instantes.")
            .arg(servidorDe(caminho))
            .arg(SegundosEsperaServidor)
            .arg(caminho);
    case CausaErroBanco::SomenteLeitura:
        return QStringLiteral("A base de dados %1 não pode ser alterada: o arquivo está somente para leitura "
                              "ou sem permissão de gravação.")
            .arg(caminho);
    case CausaErroBanco::VersaoIncompativel:
        return QStringLiteral("A base de dados %1 é de outra versão do gerenciador de banco de dados e não pode "
                              "ser aberta.")
            .arg(caminho);
    case CausaErroBanco::ConexaoPerdida:
    case CausaErroBanco::Outra:
        break;
    }
    // Reached for ConexaoPerdida, Outra and any cause the switch does not name: the engine's own
    // message is shown after the path.
    return QStringLiteral("Não foi possível abrir a base de dados %1:\n%2").arg(caminho, erro.motor());
}

bool AnoValido(const QString& ano)
{
    // Exactly four ASCII digits and nothing else; a surrounding space, a sign or a fifth digit
    // makes it fail.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    return quatroDigitos.match(ano).hasMatch();
}

QString TextoIniAusente(const QString& pasta)
{
    return QStringLiteral("O arquivo de configuração VURN.INI não foi encontrado na pasta %1.").arg(pasta);
}

QString TextoAnoInvalido(const QString& ano)
{
    return QStringLiteral("O ano informado em VURN.INI (Ano=%1) não é um ano válido.").arg(ano);
}

ErroBanco ErroReconexao(const ErroBanco& erro, const QString& caminho)
{
    const QString causa = TextoFalhaConexao(
        erro, caminho, QStringLiteral("A base de dados %1 não foi encontrada.").arg(caminho));
    // The new error keeps the original cause and engine text, so callers that branch on the cause
    // still see it; only the user-facing text changes.
    return ErroBanco(QStringLiteral("A conexão com o banco de dados foi perdida e não pôde ser restabelecida. "
                                    "A operação não foi gravada; tente novamente.\n\n")
                         + causa,
                     erro.causa(), erro.motor());
}

} // namespace vivez
