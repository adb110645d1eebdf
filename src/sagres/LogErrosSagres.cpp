/*
 * Keeps the SAGRES error log in a client dataset, with a hash of normalized TIPO and ID keys
 * beside it, so each kind of record and key is logged once. ESCREVE_ERRO checks the hash, then
 * appends and posts a row, records the key with its row index and signals linhaAcrescentada.
 * linhas reads the rows back from the dataset's data packet. The calculated CORRIGIR column is
 * filled by the OnCalcFields handler from SOLUCAO. recria closes and rebuilds the dataset and
 * empties the hash together, so both go on describing the same rows.
 */
#include "sagres/LogErrosSagres.h"

namespace vivez {

LogErrosSagres::LogErrosSagres(QObject* parent) : QObject(parent)
{
    m_cds.SetName(QStringLiteral("cdsXML_Erros"));
    // CORRIGIR is calculated, not stored: each calculation takes the first TamanhoCORRIGIR (250)
    // characters of SOLUCAO, so a 300-character solution shows only its first 250.
    m_cds.OnCalcFields = [](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("CORRIGIR"))
            .SetAsString(ds.FieldByName(QStringLiteral("SOLUCAO")).AsString().left(TamanhoCORRIGIR));
    };
    // The fields must exist before CreateDataSet opens the dataset with them.
    defineCampos();
    m_cds.CreateDataSet();
}

void LogErrosSagres::defineCampos()
{
    // Clearing first lets recria call this again without adding each field a second time.
    m_cds.ClearFields();
    m_cds.AddField(QStringLiteral("SEQ"), FieldType::Integer);
    m_cds.AddField(QStringLiteral("STATUS"), FieldType::FixedChar, 1);
    m_cds.AddField(QStringLiteral("TIPO"), FieldType::FixedChar, TamanhoTIPO);
    m_cds.AddField(QStringLiteral("ID"), FieldType::FixedChar, TamanhoID);
    m_cds.AddField(QStringLiteral("ERRO"), FieldType::FixedChar, TamanhoERRO);
    m_cds.AddField(QStringLiteral("SOLUCAO"), FieldType::Memo);
    // Declared InternalCalc, so ESCREVE_ERRO never writes it; its value comes from the handler set
    // in the constructor.
    m_cds.AddField(QStringLiteral("CORRIGIR"), FieldType::String, TamanhoCORRIGIR, false, FieldKind::InternalCalc);
}

// The 0x1F separator keeps the two parts apart: TIPO "AB" with ID "C" and TIPO "A" with ID "BC"
// give different keys.
QString LogErrosSagres::chave(const QString& tipo, const QString& id)
{
    // The log keeps TIPO and ID at their column widths, so two keys that differ
    // only beyond them are the same row.
    return tipo.left(TamanhoTIPO).toCaseFolded() + QChar(0x1F) + id.left(TamanhoID).toCaseFolded();
}

bool LogErrosSagres::ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID,
                                  const QString& Erro, const QString& Solucao)
{
    // A duplicate returns false before anything changes: the first entry's texts stay and
    // HouveErro is left as it was.
    const QString k = chave(TIPO, ID);
    if (m_chaves.contains(k))
        return false;
    m_cds.Append();
    m_cds.FieldByName(QStringLiteral("SEQ")).SetAsInteger(SEQ);
    m_cds.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
    // Texts are cut to their column widths; SOLUCAO, a memo, is stored whole.
    m_cds.FieldByName(QStringLiteral("TIPO")).SetAsString(TIPO.left(TamanhoTIPO));
    m_cds.FieldByName(QStringLiteral("ID")).SetAsString(ID.left(TamanhoID));
    m_cds.FieldByName(QStringLiteral("ERRO")).SetAsString(Erro.left(TamanhoERRO));
    m_cds.FieldByName(QStringLiteral("SOLUCAO")).SetAsString(Solucao);
    m_cds.Post();
    // The new row's index is the count of keys before it: the first row logged gets 0, the third
    // gets 2.
    const int indice = int(m_chaves.size());
    m_chaves.insert(k, indice);
    m_houveErro = true;
    // Emitted after Post and the hash update, so a listener that calls quantidade or linhas
    // already sees the new row.
    emit linhaAcrescentada(indice);
    return true;
}

bool LogErrosSagres::contem(const QString& TIPO, const QString& ID) const
{
    return m_chaves.contains(chave(TIPO, ID));
}

QList<LinhaLogErros> LogErrosSagres::linhas() const
{
    const DataPacket p = m_cds.Data();
    // Columns are found by name in the packet; CORRIGIR may be absent (indexOf then gives -1),
    // which the CORRIGIR fallback below covers.
    const auto coluna = [&p](const char* nome) { return p.indexOf(QLatin1String(nome)); };
    const int seq = coluna("SEQ"), status = coluna("STATUS"), tipo = coluna("TIPO"), id = coluna("ID"),
              erro = coluna("ERRO"), solucao = coluna("SOLUCAO"), corrigir = coluna("CORRIGIR");
    QList<LinhaLogErros> r;
    for (const QVariantList& v : p.rows) {
        LinhaLogErros l;
        l.SEQ = v.at(seq).toInt();
        // Fixed-width CHAR values are trimmed of their padding; SOLUCAO is taken as stored.
        l.STATUS = v.at(status).toString().trimmed();
        l.TIPO = v.at(tipo).toString().trimmed();
        l.ID = v.at(id).toString().trimmed();
        l.ERRO = v.at(erro).toString().trimmed();
        l.SOLUCAO = v.at(solucao).toString();
        l.CORRIGIR = corrigir >= 0 ? v.at(corrigir).toString() : l.SOLUCAO.left(TamanhoCORRIGIR);
        r.append(l);
    }
    return r;
}

void LogErrosSagres::recria()
{
    m_cds.Close();
    defineCampos();
    m_cds.CreateDataSet();
    // The hash is emptied with the dataset, so a key logged before recria can be logged again.
    m_chaves.clear();
    m_houveErro = false;
    emit recriado();
}

} // namespace vivez
