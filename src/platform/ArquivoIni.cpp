/*
 * Reads and edits INI files line by line. le splits the file's bytes into Linha entries, each
 * keeping its exact bytes and its own line end, and classifica tags each one as a section header,
 * a key or another line. Conteudo finds sections and keys in that list, and every public method
 * rereads the file through le. A write changes or inserts Linha entries and joins all the lines'
 * bytes back together, so every line it did not touch is written out as it came in.
 */
#include "platform/ArquivoIni.h"

#include "platform/Conversao.h"
#include "platform/TextoAnsi.h"

#include <QFile>
#include <QList>

namespace vivez {

namespace {

enum class Tipo { Outra, Secao, Chave };

struct Linha {
    QByteArray bytes; // the line as in the file, without its line end
    QByteArray fim;   // "\r\n", "\n", "\r" or empty (last line)
    Tipo tipo = Tipo::Outra;
    QString nome;     // section or key name
    QString valor;    // key value, trimmed and unquoted
};

// Only spaces and tabs count as blanks here; other whitespace characters stay part of a name or
// value.
bool ehBranco(QChar c) { return c == u' ' || c == u'\t'; }

QString apara(const QString& s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && ehBranco(s.at(i)))
        ++i;
    while (j > i && ehBranco(s.at(j - 1)))
        --j;
    return s.mid(i, j - i);
}

// Removes one pair only when both ends hold the same quote: 'abc' gives abc, while "abc' and a
// lone " stay as they are.
QString tiraAspas(const QString& s)
{
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

// A line stays Outra unless it is a header or has a non-empty name before '='; a header without
// ']' takes the rest of the line, so "[Geral" names the section Geral.
void classifica(Linha& l)
{
    const QString t = apara(deAnsi(l.bytes));
    if (t.startsWith(u'[')) {
        const qsizetype fim = t.indexOf(u']');
        l.tipo = Tipo::Secao;
        l.nome = apara(t.mid(1, fim < 0 ? -1 : fim - 1));
        return;
    }
    if (t.startsWith(u';'))
        return;
    const qsizetype igual = t.indexOf(u'=');
    // No '=' at all, or '=' as the first character after trimming, leaves the line as Outra.
    if (igual <= 0)
        return;
    l.nome = apara(t.left(igual));
    if (l.nome.isEmpty())
        return;
    l.tipo = Tipo::Chave;
    l.valor = tiraAspas(apara(t.mid(igual + 1)));
}

struct Conteudo {
    QList<Linha> linhas;
    // Set by le to the end of the file's first line, so "\r\n" is used only when the file is
    // missing or has a single line.
    QByteArray fimPadrao = "\r\n"; // line end of new lines: the file's own

    // Index of the first header of the section, or -1.
    qsizetype secao(const QString& nome) const
    {
        const QString n = apara(nome);
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas[i].tipo == Tipo::Secao && linhas[i].nome.compare(n, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // One past the last line of the section whose header is at `s`.
    qsizetype fimSecao(qsizetype s) const
    {
        // A section runs to the next header, so blank and comment lines at its end belong to it.
        qsizetype i = s + 1;
        while (i < linhas.size() && linhas[i].tipo != Tipo::Secao)
            ++i;
        return i;
    }
    // A missing section (-1) passes straight through as -1, which lets callers write
    // c.chave(c.secao(...), ...).
    qsizetype chave(qsizetype s, const QString& nome) const
    {
        if (s < 0)
            return -1;
        const QString n = apara(nome);
        const qsizetype fim = fimSecao(s);
        for (qsizetype i = s + 1; i < fim; ++i)
            if (linhas[i].tipo == Tipo::Chave && linhas[i].nome.compare(n, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QByteArray bytes() const
    {
        QByteArray r;
        for (const Linha& l : linhas)
            r += l.bytes + l.fim;
        return r;
    }
};

// A file that is missing or cannot be opened reads as an empty list, so the first write creates
// it.
Conteudo le(const QString& caminho)
{
    Conteudo c;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const QByteArray dados = f.readAll();
    qsizetype i = 0;
    bool primeiroFim = true;
    // A file that ends with a line end gets no empty last line, because the loop stops at the end
    // of the data.
    while (i < dados.size()) {
        Linha l;
        qsizetype j = i;
        while (j < dados.size() && dados.at(j) != '\n' && dados.at(j) != '\r')
            ++j;
        l.bytes = dados.mid(i, j - i);
        if (j < dados.size()) {
            // "\r\n" is one line end of two bytes; a lone '\r' or '\n' is one of one byte. So
            // "a\r\nb" gives "a" ending in "\r\n" and "b" with no end.
            const qsizetype tam = (dados.at(j) == '\r' && j + 1 < dados.size() && dados.at(j + 1) == '\n') ? 2 : 1;
            l.fim = dados.mid(j, tam);
            if (primeiroFim) {
                c.fimPadrao = l.fim;
                primeiroFim = false;
            }
            j += tam;
        }
        classifica(l);
        c.linhas.append(l);
        i = j;
    }
    return c;
}

// A new line is classified like one that was read, so later lookups in the same Conteudo find it.
Linha novaLinha(const QString& texto, const QByteArray& fim)
{
    Linha l;
    l.bytes = paraAnsi(texto);
    l.fim = fim;
    classifica(l);
    return l;
}

// A value is one line: a line break in it would add lines of its own to the file.
QString umaLinha(QString valor)
{
    valor.replace(u'\r', u' ');
    valor.replace(u'\n', u' ');
    return valor;
}

} // namespace

QString ArquivoIni::leTexto(const QString& secao, const QString& chave, const QString& padrao) const
{
    const Conteudo c = le(m_caminho);
    const qsizetype k = c.chave(c.secao(secao), chave);
    return k < 0 ? padrao : c.linhas[k].valor;
}

int ArquivoIni::leInteiro(const QString& secao, const QString& chave, int padrao) const
{
    const Conteudo c = le(m_caminho);
    const qsizetype k = c.chave(c.secao(secao), chave);
    return k < 0 ? padrao : paraInteiroPadrao(c.linhas[k].valor, padrao);
}

bool ArquivoIni::leBool(const QString& secao, const QString& chave, bool padrao) const
{
    return leInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

bool ArquivoIni::escreveTexto(const QString& secao, const QString& chave, const QString& valor)
{
    Conteudo c = le(m_caminho);
    const QString nomeSecao = apara(secao);
    const QString nomeChave = apara(chave);
    const QString v = umaLinha(valor);
    const qsizetype s = c.secao(nomeSecao);
    const qsizetype k = c.chave(s, nomeChave);
    if (k >= 0) {
        // The key keeps its own spelling; only its value changes.
        Linha& l = c.linhas[k];
        // The line is rebuilt as name=value, so blanks around '=' and any quotes of the old value
        // are not kept.
        l = novaLinha(l.nome + u'=' + v, l.fim);
    } else {
        qsizetype pos;
        QList<Linha> novas;
        if (s < 0) {
            pos = c.linhas.size();
            novas.append(novaLinha(u'[' + nomeSecao + u']', c.fimPadrao));
        } else {
            // After the last line of the section that is not blank.
            pos = c.fimSecao(s);
            // Steps back over trailing blank lines, so in "[A]", "x=1", "", "[B]" the new key goes
            // right after x=1 and the blank line still separates the sections.
            while (pos > s + 1 && apara(deAnsi(c.linhas[pos - 1].bytes)).isEmpty())
                --pos;
        }
        novas.append(novaLinha(nomeChave + u'=' + v, c.fimPadrao));
        // When the line before the insertion point is the file's last line and has no line end, it
        // gets one, so the new line does not run on from it.
        if (pos > 0 && c.linhas[pos - 1].fim.isEmpty())
            c.linhas[pos - 1].fim = c.fimPadrao;
        for (qsizetype i = 0; i < novas.size(); ++i)
            c.linhas.insert(pos + i, novas[i]);
    }
    // Cleared first, so erro() describes only this call.
    m_erro.clear();
    return gravaArquivoSeguro(m_caminho, c.bytes(), &m_erro);
}

bool ArquivoIni::escreveInteiro(const QString& secao, const QString& chave, int valor)
{
    return escreveTexto(secao, chave, QString::number(valor));
}

bool ArquivoIni::escreveBool(const QString& secao, const QString& chave, bool valor)
{
    return escreveTexto(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ArquivoIni::apagaChave(const QString& secao, const QString& chave)
{
    Conteudo c = le(m_caminho);
    const qsizetype k = c.chave(c.secao(secao), chave);
    m_erro.clear();
    // A missing key counts as already removed: the call returns true without writing the file.
    if (k < 0)
        return true;
    c.linhas.removeAt(k);
    return gravaArquivoSeguro(m_caminho, c.bytes(), &m_erro);
}

bool ArquivoIni::secaoExiste(const QString& secao) const
{
    // A header with no keys under it counts as a missing section.
    return !leSecao(secao).isEmpty();
}

bool ArquivoIni::chaveExiste(const QString& secao, const QString& chave) const
{
    const Conteudo c = le(m_caminho);
    return c.chave(c.secao(secao), chave) >= 0;
}

QStringList ArquivoIni::leSecao(const QString& secao) const
{
    const Conteudo c = le(m_caminho);
    QStringList r;
    const qsizetype s = c.secao(secao);
    if (s < 0)
        return r;
    const qsizetype fim = c.fimSecao(s);
    for (qsizetype i = s + 1; i < fim; ++i)
        if (c.linhas[i].tipo == Tipo::Chave)
            r.append(c.linhas[i].nome);
    return r;
}

} // namespace vivez
