/*
 * Turns user choices and search text into SQL conditions and gathers small text and process
 * helpers. Both SQL builders pass every value through textoSql before placing it between quotes.
 * FiltroLike takes its patterns from PadroesLike, so the literal form and a bound form of a search
 * match the same rows.
 */
#include "text/UFuncoesGerais.h"

#include "platform/CampoTexto.h"
#include "platform/Processos.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

namespace {
// A text as the contents of an SQL string: every quote doubled.
QString textoSql(QString texto)
{
    // Doubling turns "O'Neil" into the SQL string contents "O''Neil".
    return texto.replace(u'\'', QStringLiteral("''"));
}

} // namespace

QString TrocaEspacos(const QString& texto)
{
    QString r = texto;
    return r.replace(u' ', u'_');
}

QString TiraPontos(const QString& texto)
{
    QString r = texto;
    return r.remove(u'.');
}

QString FiltroCheckList(const QStringList& itensMarcados, const QString& campo)
{
    if (itensMarcados.isEmpty())
        return {};
    QStringList partes;
    // An empty checked item stands for rows with no value, which a comparison with '' would not
    // match.
    for (const QString& item : itensMarcados)
        partes.append(item.isEmpty() ? QStringLiteral("  %1 IS NULL").arg(campo)
                                     : QStringLiteral("  %1 = '%2'").arg(campo, textoSql(item)));
    return u'(' + partes.join(QStringLiteral(" or ")) + u')';
}

QStringList PadroesLike(const QString& pesquisa)
{
    QStringList padroes = pesquisa.split(u';');
    for (qsizetype i = 0; i < padroes.size(); ++i) {
        // Only the terms before the last ";" are trimmed: "ana ; silva" gives "ANA%" and "%
        // SILVA%", and the last term keeps its leading blank.
        const QString termo = MaiusculasAscii(i + 1 < padroes.size() ? AparaTexto(padroes[i]) : padroes[i]);
        padroes[i] = i == 0 ? termo + u'%' : u'%' + termo + u'%';
    }
    return padroes;
}

QString FiltroLike(const QString& campo, const QString& pesquisa)
{
    QStringList condicoes;
    for (const QString& padrao : PadroesLike(pesquisa))
        condicoes.append(QStringLiteral(" (Upper(%1) like '%2')").arg(campo, textoSql(padrao)));
    return condicoes.join(QStringLiteral(" AND "));
}

void FechaBancosSessao() {}

bool EstaEmBranco(const QString& texto)
{
    const qsizetype n = std::min<qsizetype>(texto.size(), 255);
    for (qsizetype i = 0; i < n; ++i)
        if (texto.at(i) != u' ')
            return false;
    return true;
}

bool EhDigito(const QString& texto)
{
    return !texto.isEmpty() && QStringLiteral("0123456789").contains(texto);
}

QString Direita(const QString& texto, int quantidade)
{
    // Qt's right() returns the whole text for a negative count, so the count is clamped to 0,
    // which gives an empty text.
    return texto.right(std::max(quantidade, 0));
}

QString DigitosZerosEsquerda(const QString& texto, int largura)
{
    QString digitos;
    // Each character is tested on its own, as EhDigito expects a single character.
    for (QChar c : texto)
        if (EhDigito(QString(c)))
            digitos.append(c);
    return Direita(digitos.rightJustified(largura, u'0'), largura);
}

QString ReplicaCaractere(int quantidade, QChar caractere)
{
    return quantidade <= 0 ? QString() : QString(quantidade, caractere);
}

bool ExecutaPrograma(const QString& programa, const QStringList& argumentos)
{
    return IniciaProcesso(programa, argumentos);
}

bool TextoGravavel(const QString& texto, const QString& rotulo)
{
    return AvisaCaractereNaoGravavel(rotulo, texto);
}

} // namespace vivez
