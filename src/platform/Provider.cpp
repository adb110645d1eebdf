#include "platform/Provider.h"

#include "platform/ColunaFirebird.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <memory>

namespace vivez {

namespace {

QString aspas(const QString& nome)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    QString n = nome;
    // a plain name is kept upper case by the database
    if (simples.match(n).hasMatch())
        n = n.toUpper();
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool iguais(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

DataSetProvider::DataSetProvider(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase DataSetProvider::banco() const
{
    QSqlDatabase db = Database();
    if (!db.isOpen() && !db.open()) {
        throw ErroDataSet(TextoErroSql(db.lastError()));
    }
    return db;
}

void DataSetProvider::SetCommandText(const QString& sql)
{
    m_comando = sql;
    m_params.ParseSQL(sql);
}

QString DataSetProvider::TextoErro(const QSqlQuery& query)
{
    return TextoErroSql(query.lastError());
}

QString DataSetProvider::NomeTabela(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("\\bFROM\\s+(\"([^\"]+)\"|([A-Za-z0-9_$]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

DataPacket DataSetProvider::PacoteDaConsulta(QSqlQuery& q)
{
    if (!q.isActive() || !q.isSelect())
        throw ErroDataSet(QStringLiteral("Query not open"));
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    DataPacket p;
    std::vector<int> cortaChar(size_t(n), 0); // CHAR length to cut values to
    std::vector<bool> memo(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        FieldDef d;
        d.name = f.name();
        // a repeated column name gets a suffix
        for (int k = 1; p.indexOf(d.name) >= 0; ++k)
            d.name = f.name() + u'_' + QString::number(k);
        d.origin = f.tableName();
        d.expression = d.origin.isEmpty();
        d.required = f.requiredStatus() == QSqlField::Required && !d.expression;
        const int base = f.typeID() & ~1;
        const QMetaType mt = f.metaType();
        const int tamanho = f.length() > 0 ? int(f.length()) : 0;
        const int escala = f.precision() > 0 ? int(f.precision()) : 0;
        if (mt == QMetaType::fromType<QString>()) {
            const bool porBytes = base == SqlText || base == SqlVarying;
            d.type = base == SqlText ? FieldType::FixedChar : FieldType::String;
            d.size = porBytes ? TamanhoEmCaracteres(tamanho) : tamanho;
            if (base == SqlText)
                cortaChar[size_t(i)] = d.size;
        } else if (mt == QMetaType::fromType<int>()) {
            d.type = base == SqlShort ? FieldType::SmallInt : FieldType::Integer;
        } else if (mt == QMetaType::fromType<qlonglong>() || mt == QMetaType::fromType<double>()) {
            if (escala > 0) {
                d.type = FieldType::Bcd;
                d.size = escala;
                d.precision = tamanho > escala ? tamanho : 18;
            } else {
                d.type = mt == QMetaType::fromType<double>() ? FieldType::Float : FieldType::LargeInt;
            }
        } else if (mt == QMetaType::fromType<QDate>()) {
            d.type = FieldType::Date;
        } else if (mt == QMetaType::fromType<QTime>()) {
            d.type = FieldType::Time;
        } else if (mt == QMetaType::fromType<QDateTime>()) {
            d.type = FieldType::DateTime;
        } else if (mt == QMetaType::fromType<bool>()) {
            d.type = FieldType::Boolean;
        } else if (mt == QMetaType::fromType<QByteArray>()) {
            // a text blob carries its character set where other columns carry the scale
            const bool texto = base == SqlBlob && escala > 0;
            d.type = texto ? FieldType::Memo : FieldType::Blob;
            memo[size_t(i)] = texto;
        } else {
            d.type = FieldType::String;
            d.size = tamanho;
        }
        p.fields.append(d);
    }

    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
            const FieldType t = p.fields[i].type;
            if (q.isNull(i)) {
                linha.append(QVariant(tipoValor(t)));
                continue;
            }
            QVariant v = q.value(i);
            if (const int corte = cortaChar[size_t(i)]) {
                QString s = v.toString();
                if (!CortaPreenchimentoChar(s, corte))
                    p.fields[i].size = int(s.size());
                v = s;
            } else if (memo[size_t(i)]) {
                v = QString::fromUtf8(v.toByteArray());
            } else if (t == FieldType::Bcd && v.metaType() != QMetaType::fromType<double>()) {
                v = v.toDouble();
            }
            linha.append(std::move(v));
        }
        p.rows.append(std::move(linha));
    }
    return p;
}

DataPacket DataSetProvider::Busca(const QString& comandoCliente, const ParamList& paramsCliente)
{
    const QString sql = comandoCliente.trimmed().isEmpty() ? m_comando : comandoCliente;
    if (sql.trimmed().isEmpty())
        throw ErroDataSet(QStringLiteral("No SQL statement available"));
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroDataSet(TextoErro(q));
    for (const QString& nome : ParamList::NamesInSQL(sql)) {
        QVariant v;
        if (const Param* p = paramsCliente.FindParam(nome))
            v = p->Value();
        else if (const Param* p2 = m_params.FindParam(nome))
            v = p2->Value();
        q.bindValue(u':' + nome, v);
    }
    if (!q.exec())
        throw ErroDataSet(TextoErro(q));
    return PacoteDaConsulta(q);
}

std::vector<DataSetProvider::Resultado> DataSetProvider::Aplica(const ClientDataSet& ds,
                                                                const std::vector<Alteracao>& alteracoes,
                                                                int maxErros)
{
    std::vector<Resultado> resultados(alteracoes.size());
    const QSqlDatabase db = banco();
    QString tabela = m_tabela;
    if (tabela.isEmpty())
        tabela = NomeTabela(ds.CommandText().trimmed().isEmpty() ? m_comando : ds.CommandText());
    if (tabela.isEmpty())
        throw ErroDataSet(QStringLiteral("Unable to find table name"));
    const QString tabelaSql = aspas(tabela);

    // fields of the table: not calculated, not read from another table
    std::vector<const Field*> campos;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.Fields(i);
        if (f.Kind() == FieldKind::Calculated)
            continue;
        if (!f.Origin().isEmpty() && !mesmoNome(f.Origin(), tabela))
            continue;
        campos.push_back(&f);
    }

    std::map<QString, std::unique_ptr<QSqlQuery>> preparados;
    int erros = 0;
    for (size_t k = 0; k < alteracoes.size(); ++k) {
        const Alteracao& a = alteracoes[k];
        Resultado& res = resultados[k];

        QStringList partes;
        QVariantList valores;
        std::vector<const Field*> mudados;
        if (a.tipo == UpdateKind::Modify) {
            for (const Field* f : campos)
                if ((f->GetProviderFlags() & pfInUpdate) && !iguais(a.antigos->at(f->Index()), a.novos->at(f->Index())))
                    mudados.push_back(f);
            if (mudados.empty()) {
                res.estado = Resultado::Aplicada;
                continue;
            }
        }

        QString sql;
        QString falhaMontagem;
        if (a.tipo == UpdateKind::Insert) {
            QStringList colunas, marcas;
            for (const Field* f : campos) {
                const QVariant& v = a.novos->at(f->Index());
                if ((f->GetProviderFlags() & pfInUpdate) && !v.isNull()) {
                    colunas.append(aspas(f->FieldName()));
                    marcas.append(QStringLiteral("?"));
                    valores.append(v);
                }
            }
            sql = colunas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabelaSql)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tabelaSql, colunas.join(QLatin1String(", ")), marcas.join(QLatin1String(", ")));
        } else {
            if (a.tipo == UpdateKind::Modify) {
                QStringList sets;
                for (const Field* f : mudados) {
                    sets.append(aspas(f->FieldName()) + QLatin1String(" = ?"));
                    valores.append(a.novos->at(f->Index()));
                }
                sql = QStringLiteral("UPDATE %1 SET %2").arg(tabelaSql, sets.join(QLatin1String(", ")));
            } else {
                sql = QStringLiteral("DELETE FROM %1").arg(tabelaSql);
            }
            // the record as it was read, by the update mode
            std::vector<const Field*> onde;
            for (const Field* f : campos) {
                const ProviderFlags fl = f->GetProviderFlags();
                const bool chave = fl & pfInKey;
                const bool comparavel = (fl & pfInWhere) && !ehBlob(f->DataType());
                bool entra = false;
                switch (m_modo) {
                case UpdateMode::WhereKeyOnly:
                    entra = chave;
                    break;
                case UpdateMode::WhereAll:
                    entra = chave || comparavel;
                    break;
                case UpdateMode::WhereChanged:
                    entra = chave
                        || (comparavel && std::find(mudados.begin(), mudados.end(), f) != mudados.end());
                    break;
                }
                if (entra)
                    onde.push_back(f);
            }
            if (onde.empty())
                falhaMontagem = QStringLiteral("Unable to find record. No key specified.");
            QStringList condicoes;
            for (const Field* f : onde) {
                const QVariant& v = a.antigos->at(f->Index());
                if (v.isNull()) {
                    condicoes.append(aspas(f->FieldName()) + QLatin1String(" IS NULL"));
                } else {
                    condicoes.append(aspas(f->FieldName()) + QLatin1String(" = ?"));
                    valores.append(v);
                }
            }
            sql += QLatin1String(" WHERE ") + condicoes.join(QLatin1String(" AND "));
        }

        QString erro = falhaMontagem;
        if (erro.isEmpty()) {
            std::unique_ptr<QSqlQuery>& q = preparados[sql];
            if (!q) {
                q = std::make_unique<QSqlQuery>(db);
                if (AoPreparar)
                    AoPreparar(sql);
                if (!q->prepare(sql)) {
                    erro = TextoErro(*q);
                    q.reset();
                }
            }
            if (q) {
                for (int i = 0; i < valores.size(); ++i)
                    q->bindValue(i, valores[i]);
                if (!q->exec())
                    erro = TextoErro(*q);
                else if (a.tipo != UpdateKind::Insert && q->numRowsAffected() == 0)
                    erro = QStringLiteral("Record not found or changed by another user");
            }
        }
        if (erro.isEmpty()) {
            res.estado = Resultado::Aplicada;
            continue;
        }

        res.estado = Resultado::Falhou;
        res.erro = erro;
        ++erros;
        ResolverResponse resposta = ResolverResponse::Skip;
        if (OnUpdateError) {
            ErroReconcile e;
            e.message = erro;
            e.kind = a.tipo;
            for (const Field* f : campos) {
                e.fieldNames.append(f->FieldName());
                e.oldValues.append(a.antigos ? a.antigos->at(f->Index()) : QVariant());
                e.newValues.append(a.novos ? a.novos->at(f->Index()) : a.antigos->at(f->Index()));
            }
            OnUpdateError(e, a.tipo, resposta);
        }
        if (resposta == ResolverResponse::Abort || (maxErros >= 0 && erros > maxErros))
            break;
    }
    return resultados;
}

} // namespace vivez
