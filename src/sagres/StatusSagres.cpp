/*
 * Tracks the status rows of a SAGRES run and the progress of its current file. ESCREVE_ESTATUS
 * with Preenchendo appends a row and makes it the row in hand. Later calls and marcaFalha change
 * only that row. After naoGerado or limpa no row is in hand, so those calls do nothing until the
 * next Preenchendo. Completing a row reads the written file through ContaLinhas and
 * TamanhoArquivoKb. The part progress emits at most once per percentage step, and no more often
 * than IntervaloProgressoMs except for the last row.
 */
#include "sagres/StatusSagres.h"

#include "platform/Locale.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace vivez {

QString legendaEstado(EstadoArquivoSagres e)
{
    switch (e) {
    case EstadoArquivoSagres::ComErros: return QStringLiteral("Dados incorretos no arquivo");
    case EstadoArquivoSagres::Sucesso: return QStringLiteral("Gerado com Sucesso");
    case EstadoArquivoSagres::Preenchendo: return QStringLiteral("Sendo Preenchido");
    case EstadoArquivoSagres::SemInformacao: return QStringLiteral("Nenhuma Informação Encontrada");
    case EstadoArquivoSagres::NaoGerado: return QStringLiteral("Arquivo Não Gerado");
    }
    // A value outside the enum gives an empty legend.
    return {};
}

int ContaLinhas(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int linhas = 0;
    bool pendente = false;   // characters after the last line break
    char buf[65536];
    qint64 n;
    while ((n = f.read(buf, sizeof buf)) > 0) {
        linhas += int(std::count(buf, buf + n, '\n'));
        // Only the last byte of the last chunk decides: "a\nb" has one break plus the unfinished
        // b, giving 2; an empty file gives 0.
        pendente = buf[n - 1] != '\n';
    }
    return linhas + (pendente ? 1 : 0);
}

QString TamanhoArquivoKb(const QString& caminho)
{
    const QFileInfo fi(caminho);
    if (!fi.exists())
        return QStringLiteral("1 Kb");
    // Rounded to two decimals and shown in its shortest form: 12,5 Kb.
    const double kb = std::round(double(fi.size()) / 1024.0 * 100.0) / 100.0;
    QString t = QString::number(kb, 'f', 2);
    // Trailing zeros, then a bare point, are removed. 12800 bytes is 12.5, so "12.50" becomes
    // "12.5". 1024 bytes gives "1.00", then "1." and finally "1".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // The point becomes the locale's decimal separator.
    t.replace(QLatin1Char('.'), separadorDecimal());
    return t + QStringLiteral(" Kb");
}

void ListaStatusSagres::ESCREVE_ESTATUS(const QString& ARQ, EstadoArquivoSagres CONDICAO)
{
    if (CONDICAO == EstadoArquivoSagres::Preenchendo) {
        LinhaStatusSagres l;
        l.arquivo = ARQ;
        l.estado = EstadoArquivoSagres::Preenchendo;
        m_linhas.append(l);
        m_atual = m_linhas.size() - 1;
        emit linhaAcrescentada(m_atual);
        return;
    }
    // With no row in hand, whether before any Preenchendo or after naoGerado or limpa, the call
    // changes nothing.
    if (m_atual < 0 || m_atual >= m_linhas.size())
        return;
    LinhaStatusSagres& l = m_linhas[m_atual];
    if (CONDICAO == EstadoArquivoSagres::Sucesso || CONDICAO == EstadoArquivoSagres::ComErros) {
        // The file is counted and measured where it was written, but the path shown is the output
        // folder's.
        const QString escrito = (m_pastaGravacao.isEmpty() ? m_pasta : m_pastaGravacao) + ARQ;
        const int n = ContaLinhas(escrito);
        // An empty or unreadable file becomes SemInformacao and leaves the row's other columns
        // untouched.
        if (n < 1) {
            l.estado = EstadoArquivoSagres::SemInformacao;
        } else {
            l.linhas = QString::number(n);
            l.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            l.tamanho = TamanhoArquivoKb(escrito);
            l.caminho = m_pasta + ARQ;
            l.estado = CONDICAO;
        }
    } else if (CONDICAO == EstadoArquivoSagres::SemInformacao) {
        l.estado = EstadoArquivoSagres::SemInformacao;
    } else {
        return;
    }
    emit linhaAlterada(m_atual);
}

void ListaStatusSagres::naoGerado(const QString& ARQ)
{
    LinhaStatusSagres l;
    l.arquivo = ARQ;
    l.estado = EstadoArquivoSagres::NaoGerado;
    m_linhas.append(l);
    // No row is in hand after this, so a following Sucesso for another file is ignored.
    m_atual = -1;
    emit linhaAcrescentada(int(m_linhas.size()) - 1);
}

void ListaStatusSagres::marcaFalha()
{
    if (m_atual < 0 || m_atual >= m_linhas.size())
        return;
    LinhaStatusSagres& l = m_linhas[m_atual];
    l.linhas.clear();
    l.data.clear();
    l.tamanho.clear();
    l.caminho.clear();
    l.estado = EstadoArquivoSagres::ComErros;
    emit linhaAlterada(m_atual);
}

void ListaStatusSagres::esqueceCaminhos()
{
    // Only rows that had a path emit linhaAlterada.
    for (int i = 0; i < m_linhas.size(); ++i) {
        if (m_linhas[i].caminho.isEmpty())
            continue;
        m_linhas[i].caminho.clear();
        emit linhaAlterada(i);
    }
}

void ListaStatusSagres::limpa()
{
    m_linhas.clear();
    m_atual = -1;
    emit listaLimpa();
}

void ListaStatusSagres::iniciaParte(int maximo)
{
    m_parte = 0;
    m_maximoParte = maximo;
    m_percentualParte = 0;
    m_relogioParte.invalidate();
    emit parteIniciada(maximo);
}

void ListaStatusSagres::avancaParte()
{
    ++m_parte;
    // The count is widened to 64 bits before multiplying; with a maximum of 200, row 3 gives 1%. A
    // zero maximum counts as 100%.
    const int percentual = m_maximoParte > 0 ? int(qint64(m_parte) * 100 / m_maximoParte) : 100;
    // An unchanged percentage emits nothing.
    if (percentual == m_percentualParte)
        return;
    // A bar is painted at once when its value changes: it follows the rows at
    // a pace the eye can see, and always shows the last one.
    if (m_parte < m_maximoParte && m_relogioParte.isValid() && m_relogioParte.elapsed() < IntervaloProgressoMs)
        return;
    // Reached only when the step is announced; a throttled step leaves the stored percentage as it
    // was, so the next row tries again.
    m_percentualParte = percentual;
    m_relogioParte.start();
    emit parteAvancou(m_parte);
}

void ListaStatusSagres::avancaTodos()
{
    // Pre-incremented, so the first call announces 1.
    emit todosAvancou(++m_todos);
}

void ListaStatusSagres::zeraProgresso()
{
    m_parte = 0;
    m_maximoParte = 0;
    m_percentualParte = 0;
    m_todos = 0;
    // An empty title is passed on, and both bars are reset to 0.
    mostraTitulo(QString());
    emit parteIniciada(0);
    emit todosAvancou(0);
}

} // namespace vivez
