/*
 * Reads a report template and applies it over a Relatorio. LocalizaModelo finds the file in a
 * folder, AplicaModelo reads and decodes its bytes, and AplicaModeloTexto walks the lines. A
 * "[name]" line selects a component through Relatorio::componente, and each "KEY=value" line after
 * it sets one property of that component. A line it cannot use is skipped with a warning naming
 * its line number, so one bad line never stops the rest. Relatorio::aplicaModelo chains the lookup
 * and the application.
 */
#include "platform/report/ModeloRelatorio.h"

#include "platform/report/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace vivez {

namespace {

// Reads yes/no in any letter case, as Portuguese or English words or as 1/0. For anything else
// `ok` turns false and the result is false, so callers check `ok` before using it.
bool lerLogico(const QString& v, bool& ok)
{
    const QString s = v.trimmed().toUpper();
    ok = true;
    if (s == "1" || s == "S" || s == "SIM" || s == "TRUE" || s == "VERDADEIRO")
        return true;
    if (s == "0" || s == "N" || s == QStringLiteral("NÃO") || s == "NAO" || s == "FALSE" || s == "FALSO")
        return false;
    ok = false;
    return false;
}

// Takes a comma or a full stop as the decimal point, so "12,5" and "12.5" both give 12.5;
// "1.234,5" becomes "1.234.5", which does not parse and sets `ok` false.
double lerNumero(const QString& v, bool& ok)
{
    QString s = v.trimmed();
    s.replace(',', '.');
    return s.toDouble(&ok);
}

} // namespace

QString LocalizaModelo(const QString& pasta, const QString& nomeForm)
{
    // An empty folder or form name finds nothing.
    if (pasta.isEmpty() || nomeForm.isEmpty())
        return QString();
    const QString procurado = QStringLiteral("VIVEZ_") + nomeForm + QStringLiteral(".RTM");
    // Only a plain file name is looked for: no separators from outside.
    if (procurado.contains('/') || procurado.contains('\\'))
        return QString();
    const QDir dir(pasta);
    // The exact name is tried first. Only when it is absent are the folder's readable files listed
    // and compared ignoring case, so "vivez_vendas.rtm" is found for nomeForm "VENDAS".
    if (QFile::exists(dir.filePath(procurado)))
        return dir.filePath(procurado);
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString& n : nomes)
        if (n.compare(procurado, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return QString();
}

bool AplicaModelo(Relatorio& relatorio, const QString& arquivo, QStringList* avisos)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    // The whole file is then reread as Latin-1, so a file mixing both encodings is read entirely
    // as Latin-1.
    if (utf8.hasError())   // not UTF-8: an editor that saved in Latin-1
        texto = QString::fromLatin1(bytes);
    return AplicaModeloTexto(relatorio, texto, avisos);
}

bool AplicaModeloTexto(Relatorio& relatorio, const QString& texto, QStringList* avisos)
{
    QStringList locais;
    // Warnings go to the caller's list when one is given, otherwise to a local list that is
    // dropped, so the loop can always append.
    QStringList& av = avisos ? *avisos : locais;
    Componente* atual = nullptr;
    // Keys after an unknown section, and keys before any section, are dropped without a warning of
    // their own.
    bool secaoValida = false;
    const QStringList linhas = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split('\n');
    for (int n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas[n].trimmed();
        // Counted from 1 including blank and comment lines, so a warning points at the line as an
        // editor shows it.
        const QString onde = QStringLiteral("linha %1: ").arg(n + 1);
        if (linha.isEmpty() || linha.startsWith(';') || linha.startsWith('#'))
            continue;
        if (linha.startsWith('[')) {
            const QString nome = linha.mid(1, linha.indexOf(']') - 1).trimmed();
            atual = relatorio.componente(nome);
            // The name is looked up ignoring case through every band and sub-report.
            secaoValida = atual != nullptr;
            if (!atual)
                av << onde + QStringLiteral("componente desconhecido ") + nome;
            continue;
        }
        if (!secaoValida)
            continue;
        const int igual = int(linha.indexOf('='));
        // -1 (no '=') and 0 (an empty key) are both rejected.
        if (igual <= 0) {
            av << onde + QStringLiteral("linha sem '='");
            continue;
        }
        const QString chave = linha.left(igual).trimmed().toUpper();
        // Only the first '=' splits, so "TEXTO = a=b" gives the value "a=b".
        const QString valor = linhas[n].mid(linhas[n].indexOf('=') + 1).trimmed();
        bool ok = true;
        Componente& c = *atual;
        if (chave == "TEXTO") {
            // A literal backslash followed by n becomes a line break, so "Total\nGeral" prints on
            // two lines.
            c.texto = QString(valor).replace(QLatin1String("\\n"), QLatin1String("\n"));
        } else if (chave == "VISIVEL") {
            const bool v = lerLogico(valor, ok);
            if (ok)
                c.visivel = v;
        } else if (chave == "ESQUERDA") {
            const double v = lerNumero(valor, ok);
            if (ok)
                c.area.moveLeft(v);
        } else if (chave == "TOPO") {
            const double v = lerNumero(valor, ok);
            if (ok)
                c.area.moveTop(v);
        } else if (chave == "LARGURA") {
            const double v = lerNumero(valor, ok);
            // Zero is accepted, a negative size is not.
            ok = ok && v >= 0;
            if (ok)
                c.area.setWidth(v);
        } else if (chave == "ALTURA") {
            const double v = lerNumero(valor, ok);
            ok = ok && v >= 0;
            if (ok)
                c.area.setHeight(v);
        } else if (chave == "FONTE") {
            ok = !valor.isEmpty();
            if (ok)
                c.fonte.familia = valor;
        } else if (chave == "TAMANHO") {
            const double v = lerNumero(valor, ok);
            // Only sizes strictly between 0 and 200 points are taken.
            ok = ok && v > 0 && v < 200;
            if (ok)
                c.fonte.tamanho = v;
        } else if (chave == "NEGRITO") {
            const bool v = lerLogico(valor, ok);
            if (ok)
                c.fonte.negrito = v;
        } else if (chave == "ITALICO") {
            const bool v = lerLogico(valor, ok);
            if (ok)
                c.fonte.italico = v;
        } else if (chave == "SUBLINHADO") {
            const bool v = lerLogico(valor, ok);
            if (ok)
                c.fonte.sublinhado = v;
        } else if (chave == "COR") {
            const QColor cor(valor);
            // A colour QColor cannot parse keeps the old one and is warned about.
            ok = cor.isValid();
            if (ok)
                c.fonte.cor = cor;
        } else if (chave == "ALINHAMENTO") {
            const QString v = valor.toUpper();
            if (v == "ESQUERDA")
                c.alinhamento = Alinhamento::Esquerda;
            else if (v == "CENTRO")
                c.alinhamento = Alinhamento::Centro;
            else if (v == "DIREITA")
                c.alinhamento = Alinhamento::Direita;
            else
                ok = false;
        } else {
            av << onde + QStringLiteral("chave desconhecida ") + chave;
            // Skips the invalid-value check, so an unknown key gives one warning, not two.
            continue;
        }
        // A rejected value leaves the component's former setting in place.
        if (!ok)
            av << onde + QStringLiteral("valor inválido para ") + chave + QStringLiteral(": ") + valor;
    }
    // Text input cannot fail; only AplicaModelo's file read can return false.
    return true;
}

bool Relatorio::aplicaModelo(const QString& pasta, const QString& nomeForm)
{
    const QString arquivo = LocalizaModelo(pasta, nomeForm);
    if (arquivo.isEmpty())
        return false;
    // False when no template is found or it cannot be opened; warnings are discarded.
    return AplicaModelo(*this, arquivo);
}

} // namespace vivez
