/*
 * Presents a LogErrosSagres to Qt views as a flat six-column table and builds the data packet the
 * log is saved as. The model holds no rows of its own: rowCount asks the log for quantidade, and
 * data reads the row from linhas on each call, so the log must outlive the model. Signals from the
 * log drive the view: a new row becomes a one-row insertion at the index the log reports, and a
 * cleared log becomes a model reset.
 */
#include "sagres/ModeloLogErros.h"

#include "sagres/LogErrosSagres.h"

#include "platform/DataPacket.h"

namespace vivez {

namespace {
// Campos and Titulos are indexed by column and must stay in the same order as the switch in data.
const char* const Campos[ModeloLogErros::Colunas] = {"STATUS", "SEQ", "TIPO", "ID", "ERRO", "CORRIGIR"};
// The CHAVE heading is over the ID field and SOLUÇÃO over the CORRIGIR field.
const char* const Titulos[ModeloLogErros::Colunas] = {"...", "SEQ", "TIPO", "CHAVE", "ERRO", "SOLUÇÃO"};
} // namespace

ModeloLogErros::ModeloLogErros(LogErrosSagres* log, QObject* parent)
    : QAbstractTableModel(parent)
    , m_log(log)
{
    // The log sends the new row's position, and it already holds the row, so begin and end are
    // called back to back at that row.
    connect(m_log, &LogErrosSagres::linhaAcrescentada, this, [this](int i) {
        beginInsertRows({}, i, i);
        endInsertRows();
    });
    connect(m_log, &LogErrosSagres::limpo, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QString ModeloLogErros::campo(int coluna)
{
    // A negative column, or one of 6 or more, gives an empty name.
    return coluna >= 0 && coluna < Colunas ? QString::fromLatin1(Campos[coluna]) : QString();
}

int ModeloLogErros::rowCount(const QModelIndex& pai) const
{
    // Only the invisible root has children; a valid parent has none, as a flat table needs.
    return pai.isValid() ? 0 : m_log->quantidade();
}

int ModeloLogErros::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : Colunas;
}

QVariant ModeloLogErros::data(const QModelIndex& indice, int papel) const
{
    // A row index at or past the log's count gives an empty value.
    if (!indice.isValid() || indice.row() >= m_log->quantidade())
        return {};
    // Only the display and tooltip roles answer; every other role is empty.
    if (papel != Qt::DisplayRole && papel != Qt::ToolTipRole)
        return {};
    const LinhaLogErros& l = m_log->linhas().at(indice.row());
    switch (indice.column()) {
    case 0: return l.STATUS;
    case 1: return l.SEQ;
    case 2: return l.TIPO;
    case 3: return l.ID;
    case 4: return l.ERRO;
    // The tooltip shows the whole solution, while the cell shows its cut form.
    case 5: return papel == Qt::ToolTipRole ? l.SOLUCAO : l.CORRIGIR();
    }
    return {};
}

QVariant ModeloLogErros::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Only horizontal display headings come from Titulos; vertical headings and other roles go to
    // the base class.
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < Colunas)
        return QString::fromUtf8(Titulos[secao]);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

DataPacket PacoteLogErros(const LogErrosSagres& log)
{
    DataPacket p;
    // Fields are appended in order, and each row below lists its values in that same order: SEQ,
    // STATUS, TIPO, ID, ERRO, SOLUCAO, CORRIGIR.
    auto campo = [&p](const char* nome, FieldType tipo, int tamanho) {
        FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = tipo;
        f.size = tamanho;
        p.fields.append(f);
    };
    campo("SEQ", FieldType::Integer, 0);
    campo("STATUS", FieldType::FixedChar, 1);
    campo("TIPO", FieldType::FixedChar, LogErrosSagres::TamanhoTIPO);
    campo("ID", FieldType::FixedChar, LogErrosSagres::TamanhoID);
    campo("ERRO", FieldType::FixedChar, LogErrosSagres::TamanhoERRO);
    campo("SOLUCAO", FieldType::Memo, 0);
    campo("CORRIGIR", FieldType::String, 250);
    for (const LinhaLogErros& l : log.linhas())
        p.rows.append({l.SEQ, l.STATUS, l.TIPO, l.ID, l.ERRO, l.SOLUCAO, l.CORRIGIR()});
    return p;
}

} // namespace vivez
