#pragma once
// The SAGRES error log as the work area's grid shows it (columns STATUS, SEQ,
// TIPO, ID, ERRO and CORRIGIR, the first 250 characters of SOLUCAO), and
// as the data packet it is saved in.
#include <QAbstractTableModel>
#include <QString>

namespace vivez {

class LogErrosSagres;
struct DataPacket;

class ModeloLogErros : public QAbstractTableModel {
public:
    static constexpr int Colunas = 6;

    explicit ModeloLogErros(LogErrosSagres* log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // The field name of a column ("STATUS" ... "CORRIGIR").
    static QString campo(int coluna);

private:
    LogErrosSagres* m_log;
};

// The log as a data packet, the form LOG_ERROS.XML keeps it in: SEQ, STATUS,
// TIPO, ID, ERRO, SOLUCAO and the calculated CORRIGIR.
DataPacket PacoteLogErros(const LogErrosSagres& log);

} // namespace vivez
